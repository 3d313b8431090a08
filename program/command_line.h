#pragma once

#include <string>
#include <string_view>

#include "listing/command/listing_window.h"

namespace kobrana::program {

/// What `kobrana --list` lists and how, as the window's inputs would say it.
struct ListRequest {
    std::string mask = "*.*";
    bool subdirectories = false;
    bool numbered = false;
    bool relative = false;
    Column column = Column::PathColumn;
    /// Lines ending with NUL, in the names' own bytes.
    bool nulEnded = false;
};

/// What the command line asks the program to do.
struct CommandLine {
    enum class Action { OpenWindow, List, PrintHelp, PrintVersion, UsageError };

    Action action = Action::OpenWindow;
    /// The directory to start with, or to list, as given (the file system's bytes); empty when
    /// none was.
    std::string directory;
    /// For Action::List.
    ListRequest list;
    /// Why the command line was refused, for Action::UsageError.
    std::string error;
    /// The session a session manager restores the program into (`-session ID`), for Qt.
    std::string sessionId;
};

/// Reads `kobrana [DIR]`, `kobrana --list DIR [--mask MASK] [--subdirs] [--numbered]
/// [--relative] [--column name|path|map] [--null]`, `kobrana --help` (or -h) and
/// `kobrana --version`. An option's value may also follow it after "=" (`--mask=*.txt`), and -0
/// is --null. "--" ends the options, so that a directory whose name begins with '-' can be
/// given. Also takes the `-session ID` (or `--session ID`) with which a session manager starts
/// the program again.
CommandLine ParseCommandLine(int argc, const char* const* argv);

/// The text that --help prints, and that a refused command line prints after its error.
std::string UsageText();

/// The line that --version prints.
std::string VersionLine();

/// `directory` from the command line as an absolute path: a relative one is taken from
/// `currentDirectory`; "." parts and repeated or trailing separators are dropped, and a ".."
/// part is resolved by the file system, as the kernel would, when the directory before it exists.
/// An empty `currentDirectory` (one that has gone) leaves a relative `directory` as it is.
std::string AbsoluteDirectory(std::string_view directory, std::string_view currentDirectory);

}  // namespace kobrana::program
