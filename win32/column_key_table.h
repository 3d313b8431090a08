#pragma once

#include <windows.h>

namespace kobrana::win32 {

/// What a key does in a column: the Linux column's key table, on virtual-key codes.
enum class ColumnCommand {
    None,
    // Moves; with Shift they extend the selection.
    CharacterLeft,
    CharacterRight,
    WordLeft,
    WordRight,
    RowUp,
    RowDown,
    RowStart,
    RowEnd,
    PageUp,
    PageDown,
    TextStart,
    TextEnd,
    // Edits and the clipboard.
    SelectAll,
    Copy,
    Cut,
    Paste,
    DeleteBackward,
    DeleteForward,
    DeleteWordBackward,
    DeleteWordForward,
    SplitLine,
    Undo,
    Redo,
};

struct KeyCommand {
    ColumnCommand command = ColumnCommand::None;
    /// A move that extends the selection.
    bool select = false;
};

/// Modifier keys as the table tells them apart.
enum KeyModifier : unsigned { kNoModifier = 0, kCtrl = 1, kShift = 2, kAlt = 4 };

/// The command of virtual key `key` with `modifiers`, or None for keys that type text or that
/// the column leaves alone.
KeyCommand CommandForKey(UINT key, unsigned modifiers);

/// The modifiers held now, for the key message being handled.
unsigned HeldModifiers();

}  // namespace kobrana::win32
