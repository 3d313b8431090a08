#pragma once

class QAccessibleEvent;

namespace kobrana::ui {

/// Lets screen readers and other assistive tools read and edit column views as they do a plain
/// text editor, and tells them of a view's edits, caret moves and selection changes once they
/// have asked about it. Any number of calls install it once; call it before a view is shown.
void installColumnAccessibility();

/// Hands the column views' accessibility events to `receiver` instead of Qt, whether or not a
/// tool listens, or back to Qt when it is null. For tests: Qt drops every event while no tool
/// listens, and on the offscreen platform none ever does.
void divertColumnAccessibilityEvents(void (*receiver)(QAccessibleEvent* event));

}  // namespace kobrana::ui
