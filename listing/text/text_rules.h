#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kobrana {

/// A listed path below the directory whose base (see ListingBase) is `baseLength` bytes long, as
/// shown relative to that directory: "sub/d.txt" for ".../chosen/sub/d.txt".
std::string_view PathBelowBase(std::string_view path, std::size_t baseLength);

/// The part of `path` after its last path separator (all of it when there is none).
std::string_view FileName(std::string_view path);

/// From the last dot to the end of `path`, when that dot comes after the last separator;
/// empty otherwise. "Report.TXT" gives ".TXT", "notes." gives ".".
std::string_view Extension(std::string_view path);

/// The file name with the first occurrence of its extension removed, where occurrences are
/// found ignoring case (Unicode's simple case mapping, the same for every user).
/// "data.txt.bak.TXT" gives "data.bak.TXT".
std::string BareName(std::string_view path);

/// Line formats of the three columns. `number` is the 1-based position of `path` in the list;
/// it is written only when `numbered` is true, and never into the map column. Control characters
/// (C0, DEL and C1, U+0080 to U+009F) and the line and paragraph separators are shown as U+FFFD
/// so that one file stays one line.
void AppendNameLine(std::string& out, std::string_view path, std::size_t number, bool numbered);
void AppendPathLine(std::string& out, std::string_view path, std::size_t number, bool numbered);
void AppendMapLine(std::string& out, std::string_view path);

/// Status texts for `count` files: "共N个文件名" and "共N个文件路径".
std::string FileNameCountText(std::size_t count);
std::string FilePathCountText(std::size_t count);

/// Status text of a run the user stopped after `count` files had been found.
std::string StoppedText(std::size_t count);
/// Status text of a run whose chosen directory could not be opened.
std::string NotOpenedText();
/// Status text of a run with no directory chosen yet.
std::string NoDirectoryChosenText();
/// Status text while the columns still list a directory other than the chosen one.
std::string DirectoryChangedText();
/// Status text of a run that listed what it could, but could not open some directories for want
/// of descriptors.
std::string IncompleteText();
/// Status text of a run that ran out of memory.
std::string OutOfMemoryText();
/// Status text of a run that listed nothing by a mask that seems to separate masks by blanks.
std::string MaskSeparatorHintText();

}  // namespace kobrana
