#pragma once

class QKeyEvent;

namespace kobrana::ui {

/// What a key does in a column.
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
    // Commands of the window that a column asks for.
    Save,
    Find,
};

struct KeyCommand {
    ColumnCommand command = ColumnCommand::None;
    /// A move that extends the selection.
    bool select = false;
};

/// The command of a key press, or None for keys that type text or that the column leaves alone.
KeyCommand CommandForKey(const QKeyEvent& event);

bool IsMove(ColumnCommand command);

}  // namespace kobrana::ui
