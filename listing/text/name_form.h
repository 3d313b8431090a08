#pragma once

namespace kobrana {

/// The bytes a listing holds its names in.
enum class NameForm {
    /// UTF-8 as the columns show it: each byte that is not well-formed UTF-8 (on Windows each
    /// unpaired surrogate) as U+FFFD, and in a line each character that would break it too.
    Shown,
    /// The names' own bytes as the system gave them (WTF-8 on Windows), nothing replaced, for
    /// a reader that takes lines ending with NUL.
    Raw,
};

}  // namespace kobrana
