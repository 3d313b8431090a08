#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "listing/text/name_form.h"

namespace kobrana {

/// The text every path of a listing of `directory` starts with, by the rules of the platform in
/// use: the directory as typed, in `form` (shown as UTF-8 unless Raw), ending with exactly one
/// separator.
std::string ListingBase(std::string_view directory, NameForm form = NameForm::Shown);

/// POSIX: the directory with "/" added when it does not end with one ("/" stays "/").
std::string PosixListingBase(std::string_view directory, NameForm form = NameForm::Shown);

/// Windows: either separator is "\", a run of them is one, and the base ends with one "\":
/// "C:" and "C:\" give "C:\", "C:\Data/" gives "C:\Data\", "\\server\share" gives
/// "\\server\share\". An extended-length prefix is not shown: "\\?\C:\Data" gives "C:\Data\",
/// "\\?\UNC\server\share" gives "\\server\share\".
std::string WindowsListingBase(std::string_view directory, NameForm form = NameForm::Shown);

/// The extended-length form ("\\?\C:\...", "\\?\UNC\server\share\...") of an absolute Windows
/// path, which the system takes up to 32,767 characters long and with names as they are (a
/// trailing dot or blank kept): separators made "\", runs of them one, "." and ".." resolved,
/// no separator at the end but a drive root's. Nothing for a path that is not absolute
/// (relative, or relative to a drive's current directory as "C:Data").
std::optional<std::string> ExtendedLengthPath(std::string_view path);

}  // namespace kobrana
