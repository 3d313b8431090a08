#pragma once

namespace kobrana::ui {

class ColumnView;

/// Lets screen readers and other assistive tools read and edit `view` as they do a plain text
/// editor, and tells them of its edits, caret moves and selection changes while any of them
/// listens. Call once for each view, from its constructor.
void makeAccessible(ColumnView* view);

}  // namespace kobrana::ui
