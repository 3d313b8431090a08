#pragma once

#include <string>
#include <vector>

namespace kobrana::scenarios {

// What the window does, written once as data: each scenario is steps of input and of what is to
// be seen then, and a driver per window plays them on it. Controls are named as in the window's
// definition; "FindBar" stands for any part of the find bar, "" for no control at all.

enum class Key { Tab, Return, Escape, Space, Right, Left, Home, End, PageUp, PageDown, F3, F };

enum Modifier : unsigned { kNone = 0, kShift = 1, kControl = 2 };

/// The folders a scenario can choose: one with a few files, another, and one whose listing with
/// subdirectories takes seconds.
enum class Folder { Small, Other, Slow };

enum class Op {
    // Input.
    Click,        // a left click in the middle of `control`
    Press,        // `key` with `modifiers`, to whatever has the keyboard focus
    Type,         // `text` typed at the focus, a character at a time
    Focus,        // the focus put on `control`
    Check,        // `control`, a check box, ticked
    Choose,       // `folder` chosen, as 浏览目录 would
    SetText,      // the whole text of a column set to `text`, the caret at its start
    SetWrapping,  // wrapping turned on (`number` 1) or off (0) in the columns, as 自动换行 does
    Close,        // the window's close button
    // What is to be seen.
    ExpectFocus,            // the focus is in `control`
    ExpectEnabled,          // `control` takes input (`number` 1) or is greyed (0)
    ExpectPanel,            // status panel `number` reads `text`
    ExpectPanelStart,       // status panel `number` starts with `text`
    ExpectCaret,            // the caret of `control` stands at UTF-16 offset `number`
    ExpectSelection,        // the selected text of `control` is `text`
    ExpectCaretLineAfter,   // the caret of `control` is on a line after line `number` (from 0)
    ExpectCaretLineBefore,  // ... on a line before line `number`
    ExpectClosed,           // the window is gone
    ExpectRunEndedWithin,   // the run ended within `number` ms of the last input during it
};

struct Step {
    Op op;
    std::string control;
    Key key = Key::Tab;
    unsigned modifiers = kNone;
    std::string text;  // UTF-8
    long long number = 0;
    Folder folder = Folder::Small;
    /// Played while the run that the step before starts is going on, not after it.
    bool duringRun = false;
};

/// A scenario that a window does not pass yet, for a reason: the driver expects it to fail
/// there, and fails if it passes, so that the mark is taken away.
struct KnownFault {
    bool qt = false;
    bool win32 = false;
    std::string reason;
};

struct Scenario {
    std::string name;
    std::vector<Step> steps;
    KnownFault fault;
};

const std::vector<Scenario>& WindowScenarios();

/// The text of a key, as failures name it.
std::string KeyName(Key key, unsigned modifiers);

}  // namespace kobrana::scenarios
