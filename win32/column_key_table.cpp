/*
 * Turns a virtual key and its modifiers into a column command by searching two fixed tables. The
 * edits are tried first with the modifiers exactly as held, then the moves with Shift set aside
 * and reported as extending the selection. A key found in neither gives None.
 */
#include "win32/column_key_table.h"

#include <array>

namespace kobrana::win32 {
namespace {

// `modifiers` is the whole set that must be held, so Ctrl+Alt (5) does not match a Ctrl (1) entry,
// and AltGr, which arrives as Ctrl+Alt, can still type characters.
struct Binding {
    unsigned modifiers;
    UINT key;
    ColumnCommand command;
};

// Moves, each of which Shift turns into extending the selection.
constexpr std::array kMoves = {
    Binding{kNoModifier, VK_LEFT, ColumnCommand::CharacterLeft},
    Binding{kNoModifier, VK_RIGHT, ColumnCommand::CharacterRight},
    Binding{kCtrl, VK_LEFT, ColumnCommand::WordLeft},
    Binding{kCtrl, VK_RIGHT, ColumnCommand::WordRight},
    Binding{kNoModifier, VK_UP, ColumnCommand::RowUp},
    Binding{kNoModifier, VK_DOWN, ColumnCommand::RowDown},
    Binding{kNoModifier, VK_HOME, ColumnCommand::RowStart},
    Binding{kNoModifier, VK_END, ColumnCommand::RowEnd},
    Binding{kNoModifier, VK_PRIOR, ColumnCommand::PageUp},
    Binding{kNoModifier, VK_NEXT, ColumnCommand::PageDown},
    Binding{kCtrl, VK_HOME, ColumnCommand::TextStart},
    Binding{kCtrl, VK_END, ColumnCommand::TextEnd},
};

// Shift is part of the match here, so an edit that should work with and without it needs two
// entries, as Backspace and Return have.
constexpr std::array kEdits = {
    Binding{kCtrl, 'A', ColumnCommand::SelectAll},
    Binding{kCtrl, 'C', ColumnCommand::Copy},
    Binding{kCtrl, VK_INSERT, ColumnCommand::Copy},
    Binding{kCtrl, 'X', ColumnCommand::Cut},
    Binding{kShift, VK_DELETE, ColumnCommand::Cut},
    Binding{kCtrl, 'V', ColumnCommand::Paste},
    Binding{kShift, VK_INSERT, ColumnCommand::Paste},
    Binding{kNoModifier, VK_BACK, ColumnCommand::DeleteBackward},
    Binding{kShift, VK_BACK, ColumnCommand::DeleteBackward},
    Binding{kNoModifier, VK_DELETE, ColumnCommand::DeleteForward},
    Binding{kCtrl, VK_BACK, ColumnCommand::DeleteWordBackward},
    Binding{kCtrl, VK_DELETE, ColumnCommand::DeleteWordForward},
    Binding{kNoModifier, VK_RETURN, ColumnCommand::SplitLine},
    Binding{kShift, VK_RETURN, ColumnCommand::SplitLine},
    Binding{kCtrl, 'Z', ColumnCommand::Undo},
    Binding{kCtrl, 'Y', ColumnCommand::Redo},
    Binding{kCtrl | kShift, 'Z', ColumnCommand::Redo},
};

template <typename Bindings>
ColumnCommand Find(const Bindings& bindings, unsigned modifiers, UINT key) {
    for (const Binding& binding : bindings) {
        if (binding.modifiers == modifiers && binding.key == key) return binding.command;
    }
    return ColumnCommand::None;
}

}  // namespace

KeyCommand CommandForKey(UINT key, unsigned modifiers) {
    if (const ColumnCommand edit = Find(kEdits, modifiers, key); edit != ColumnCommand::None) {
        return {edit, false};
    }
    // Ctrl+Shift+Left is 3; without Shift it is 1, which finds WordLeft, and `select` is true.
    // `select` can also be true beside None, so the command has to be looked at first.
    return {Find(kMoves, modifiers & ~kShift, key), (modifiers & kShift) != 0};
}

unsigned HeldModifiers() {
    // The high bit means the key is down; the low one is the toggle state. GetKeyState() follows
    // the messages taken from the queue, so it fits the key message in hand even when the user has
    // already let go.
    const auto held = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    unsigned modifiers = kNoModifier;
    if (held(VK_CONTROL)) modifiers |= kCtrl;
    if (held(VK_SHIFT)) modifiers |= kShift;
    if (held(VK_MENU)) modifiers |= kAlt;
    return modifiers;
}

}  // namespace kobrana::win32
