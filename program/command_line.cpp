/*
 * Turns the arguments into a CommandLine in one pass over them, and makes a directory absolute in
 * a separate call. Parsing returns at the first bad argument or help or version option; rules that
 * tie several arguments together are checked after the last one, so that options may stand in any
 * order. A refusal comes back as a UsageError with its message. AbsoluteDirectory works on the
 * text alone until a ".." part makes it ask the file system.
 */
#include "program/command_line.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "program/program_version.h"

namespace kobrana::program {
namespace {

// "/a//./b/" gives "a" and "b", while ".." is kept for AbsoluteDirectory to deal with. The parts
// are views into the caller's text, which must outlive them.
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

// A slash goes before each part, so an empty range gives an empty text, not "/"; AbsoluteDirectory
// puts the root back at its end.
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

std::optional<Column> ColumnNamed(std::string_view name) {
    if (name == "name") return Column::NameColumn;
    if (name == "path") return Column::PathColumn;
    if (name == "map") return Column::MapColumn;
    return std::nullopt;
}

CommandLine Refused(std::string error) {
    CommandLine commandLine = Asking(CommandLine::Action::UsageError);
    commandLine.error = std::move(error);
    return commandLine;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    using Action = CommandLine::Action;
    CommandLine commandLine = Asking(Action::OpenWindow);
    ListRequest& list = commandLine.list;
    bool listing = false;
    std::string listOnlyOption;  // the first option given that only --list takes
    bool optionsEnded = false;
    bool directoryGiven = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // A lone "-" or an empty argument is too short for an option and counts as the directory.
        if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
            if (directoryGiven) return Refused("only one directory can be given");
            directoryGiven = true;
            commandLine.directory = argument;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // "--name=value" gives the value in the same argument.
        const std::size_t equals =
            argument.starts_with("--") ? argument.find('=') : std::string_view::npos;
        // Splits at the first "=", so "--mask=a=b" has the value "a=b". Without one, equals is
        // npos and the name is the whole argument.
        const std::string_view name = argument.substr(0, equals);
        const bool valueAttached = equals != std::string_view::npos;
        // Taking the next argument moves index past it, so this may run just once for an option.
        // That argument is taken whatever it looks like: "--mask --list" makes "--list" the mask.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (valueAttached) return argument.substr(equals + 1);
            if (index + 1 < argc) return std::string_view(argv[++index]);
            return std::nullopt;
        };
        const bool valued =
            name == "--mask" || name == "--column" || name == "-session" || name == "--session";
        if (valueAttached && !valued) {
            return Refused("option '" + std::string(name) + "' takes no value");
        }
        const bool listOnly = name == "--mask" || name == "--column" || name == "--subdirs" ||
                              name == "--numbered" || name == "--relative" || name == "--null" ||
                              name == "-0";
        // Kept for the message and checked after the loop, since --list may still follow.
        if (listOnly && listOnlyOption.empty()) listOnlyOption = name;
        // Returns before the checks after the loop, so "--subdirs --help" prints the help; a bad
        // argument ahead of it is still refused first.
        if (name == "--help" || name == "-h") return Asking(Action::PrintHelp);
        if (name == "--version") return Asking(Action::PrintVersion);
        if (name == "--list") {
            listing = true;
        } else if (name == "--subdirs") {
            list.subdirectories = true;
        } else if (name == "--numbered") {
            list.numbered = true;
        } else if (name == "--relative") {
            list.relative = true;
        } else if (name == "--null" || name == "-0") {
            list.nulEnded = true;
        } else if (valued) {
            const std::optional<std::string_view> given = value();
            // "--mask=" gives an empty value and passes; a last argument "--mask" has none and is
            // refused.
            if (!given) return Refused("option '" + std::string(name) + "' needs a value");
            if (name == "--mask") {
                list.mask = *given;
            } else if (name == "--column") {
                const std::optional<Column> column = ColumnNamed(*given);
                if (!column) {
                    return Refused("--column takes name, path or map, not '" + std::string(*given) +
                                   "'");
                }
                list.column = *column;
            } else {
                commandLine.sessionId = *given;
            }
        } else {
            return Refused("unknown option '" + std::string(argument) + "'");
        }
    }
    // An empty argument sets directoryGiven, which tells it from no directory at all.
    if (directoryGiven && commandLine.directory.empty()) {
        return Refused("the directory is an empty name");
    }
    if (!listing && !listOnlyOption.empty()) {
        return Refused("option '" + listOnlyOption + "' needs --list");
    }
    if (listing) {
        if (!directoryGiven) return Refused("--list needs the directory to list");
        commandLine.action = Action::List;
    }
    return commandLine;
}

std::string UsageText() {
    return "Usage: kobrana [DIR]\n"
           "       kobrana --list DIR [--mask MASK] [--subdirs] [--numbered] [--relative]\n"
           "                          [--column name|path|map] [--null]\n"
           "Lists the files of a directory into three columns of text: the file names, the full\n"
           "paths, and name=path lines. With --list it prints one column's lines instead, with\n"
           "no window.\n"
           "\n"
           "  DIR              the directory to list, chosen at start as with the 浏览目录 "
           "button;\n"
           "                   a relative DIR is taken from the current directory\n"
           "      --list       print the lines of one column of DIR's listing on standard\n"
           "                   output, as the window would show them, while DIR is listed;\n"
           "                   exit with 0 when listed, 1 when DIR cannot be opened, 2 for a\n"
           "                   bad command line, 3 when memory or file descriptors ran out,\n"
           "                   130 when interrupted\n"
           "      --mask MASK  the file-name mask, as typed into the mask box (default *.*)\n"
           "      --subdirs    list the subdirectories' files too (子目录)\n"
           "      --numbered   number the lines (数字前缀)\n"
           "      --relative   paths relative to DIR (相对路径)\n"
           "      --column name|path|map\n"
           "                   the column to print: 文件名, 文件路径 (the default) or\n"
           "                   文件名=文件路径\n"
           "  -0, --null       end each line with NUL instead of a newline, and keep the names'\n"
           "                   bytes as the system gives them (for xargs -0)\n"
           "  -h, --help       print this help and exit\n"
           "      --version    print the version and exit\n";
}

std::string VersionLine() { return std::string("kobrana ") + kVersionText + "\n"; }

std::string AbsoluteDirectory(std::string_view directory, std::string_view currentDirectory) {
    const bool relative = directory.empty() || directory.front() != '/';
    // With nothing to join it to, the text goes back unchanged, "." parts and all.
    if (relative && currentDirectory.empty()) return std::string(directory);
    std::string whole(directory);
    if (relative) whole = std::string(currentDirectory) + '/' + whole;
    // The parts point into whole, which must stay unchanged until the last JoinedPath call.
    const std::vector<std::string_view> parts = PathParts(whole);
    // Ends up just past the last "..". For "/a/b/../c" the file system resolves "/a/b/..", and
    // when neither a nor b is a link that gives "/a" and then "/a/c". Parts after the last ".."
    // are joined as text, so links among them stay.
    auto afterLastParent = parts.begin();
    for (auto part = parts.begin(); part != parts.end(); ++part) {
        if (*part == "..") afterLastParent = part + 1;
    }
    // Stands when canonical fails, for instance because a directory before the ".." does not
    // exist; the ".." parts are then still in it.
    std::string path = JoinedPath(parts.begin(), parts.end());
    if (afterLastParent != parts.begin()) {
        // Through a link, "link/.." leads where the link's target's parent is, which only the
        // file system knows.
        std::error_code error;
        const std::filesystem::path reached =
            std::filesystem::canonical(JoinedPath(parts.begin(), afterLastParent), error);
        if (!error) {
            // The root becomes empty, as the parts joined next bring their own slash: "/.." and
            // "c" give "/c", not "//c".
            path = reached.string() == "/" ? std::string() : reached.string();
            path += JoinedPath(afterLastParent, parts.end());
        }
    }
    // "/" and "/." leave no parts.
    return path.empty() ? "/" : path;
}

}  // namespace kobrana::program
