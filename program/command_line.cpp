/*
 * Turns the program's arguments into a CommandLine, and a directory's name into an absolute path.
 * ParseCommandLine goes through the arguments once from the left and returns at the first that
 * asks for help or the version or is refused, so `--help a b` prints the help while `a b --help`
 * is an error. It keeps the directory as given; AbsoluteDirectory is a separate call, which works
 * on the text alone unless the path has a ".." part.
 */
#include "program/command_line.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "program/program_version.h"

namespace kobrana::program {
namespace {

// The parts are views into `path`, so the text behind it must outlive them.
std::vector<std::string_view> PathParts(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".") parts.push_back(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// Puts a '/' before each part and none at the end, so an empty range gives an empty string and two
// joined ranges can simply be appended.
std::string JoinedPath(std::vector<std::string_view>::const_iterator begin,
                       std::vector<std::string_view>::const_iterator end) {
    std::string path;
    for (auto part = begin; part != end; ++part) {
        path += '/';
        path += *part;
    }
    return path;
}

CommandLine Asking(CommandLine::Action action) {
    CommandLine commandLine;
    commandLine.action = action;
    return commandLine;
}

CommandLine Refused(std::string error) {
    CommandLine commandLine = Asking(CommandLine::Action::UsageError);
    commandLine.error = std::move(error);
    return commandLine;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    using Action = CommandLine::Action;
    std::string directory;
    std::string sessionId;
    bool optionsEnded = false;
    bool directoryGiven = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // Only the first "--" ends the options; a second one is taken as the directory's name.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            return Asking(Action::PrintHelp);
        } else if (!optionsEnded && argument == "--version") {
            return Asking(Action::PrintVersion);
        } else if (!optionsEnded && (argument == "-session" || argument == "--session") &&
                   index + 1 < argc) {
            // The next argument is the ID whatever it looks like. With none following, the option
            // falls through to the refusal below.
            sessionId = argv[++index];
        } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            // A lone "-" is too short to count as an option and is taken as the directory.
            return Refused("unknown option '" + std::string(argument) + "'");
        } else if (directoryGiven) {
            return Refused("only one directory can be given");
        } else {
            directoryGiven = true;
            directory = argument;
        }
    }
    // An empty `directory` in the result means that none was given, so an empty argument has to be
    // refused here.
    if (directoryGiven && directory.empty()) {
        return Refused("the directory is an empty name");
    }
    CommandLine commandLine = Asking(Action::OpenWindow);
    commandLine.directory = directory;
    commandLine.sessionId = sessionId;
    return commandLine;
}

std::string UsageText() {
    return "Usage: kobrana [DIR]\n"
           "Lists the files of a directory into three columns of text: the file names, the full\n"
           "paths, and name=path lines.\n"
           "\n"
           "  DIR            the directory to list, chosen at start as with the 浏览目录 button;\n"
           "                 a relative DIR is taken from the current directory\n"
           "  -h, --help     print this help and exit\n"
           "      --version  print the version and exit\n";
}

std::string VersionLine() { return std::string("kobrana ") + kVersionText + "\n"; }

std::string AbsoluteDirectory(std::string_view directory, std::string_view currentDirectory) {
    const bool relative = directory.empty() || directory.front() != '/';
    if (relative && currentDirectory.empty()) return std::string(directory);
    std::string whole(directory);
    if (relative) whole = std::string(currentDirectory) + '/' + whole;
    const std::vector<std::string_view> parts = PathParts(whole);
    // For /a/link/../b/c this ends up at "b": /a/link/.. is resolved by the file system, and /b/c
    // is appended as text, whether or not it exists.
    auto afterLastParent = parts.begin();
    for (auto part = parts.begin(); part != parts.end(); ++part) {
        if (*part == "..") afterLastParent = part + 1;
    }
    // This stands when there is no ".." or when resolving fails; in the latter case the ".." parts
    // stay in the path.
    std::string path = JoinedPath(parts.begin(), parts.end());
    if (afterLastParent != parts.begin()) {
        // Through a link, "link/.." leads where the link's target's parent is, which only the
        // file system knows.
        std::error_code error;
        const std::filesystem::path reached =
            std::filesystem::canonical(JoinedPath(parts.begin(), afterLastParent), error);
        if (!error) {
            // The root becomes an empty string because the rest brings its own slash: /.. and then
            // b give /b, not //b.
            path = reached.string() == "/" ? std::string() : reached.string();
            path += JoinedPath(afterLastParent, parts.end());
        }
    }
    return path.empty() ? "/" : path;
}

}  // namespace kobrana::program
