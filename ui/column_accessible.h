#pragma once

namespace kobrana::ui {

/// Lets screen readers and other assistive tools read and edit column views as they do a plain
/// text editor, and tells them of a view's edits, caret moves and selection changes once they
/// have asked about it. Any number of calls install it once; call it before a view is shown.
void installColumnAccessibility();

}  // namespace kobrana::ui
