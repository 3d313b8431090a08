#pragma once

#include <cstdint>
#include <optional>

namespace kobrana::column {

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
    /// 全部保存为 CSV…: the three columns and their files' facts in one table.
    SaveAll,
    Find,
    // Commands of the context menu alone.
    CopyAll,
    ToggleWrapping,
};

/// The keys the table knows, whatever a platform calls them: each view maps its own key codes to
/// these, and any other key to Other. Enter is the keypad's, Return the main one.
enum class Key {
    Other,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    Backspace,
    Return,
    Enter,
    A,
    C,
    F,
    S,
    V,
    X,
    Y,
    Z,
};

/// Modifier keys held with a key, as a set of bits.
enum KeyModifier : std::uint8_t {
    kNoModifier = 0,
    kShift = 1,
    kControl = 2,
    kAlt = 4,
    /// The Windows key, or Command on a Mac keyboard.
    kMeta = 8,
};
using KeyModifiers = std::uint8_t;

struct KeyCommand {
    ColumnCommand command = ColumnCommand::None;
    /// A move that extends the selection.
    bool select = false;
    bool operator==(const KeyCommand&) const = default;
};

/// A key together with the modifiers held with it.
struct KeyChord {
    Key key = Key::Other;
    KeyModifiers modifiers = kNoModifier;
    bool operator==(const KeyChord&) const = default;
};

/// The command of a key pressed with `modifiers`, or None for keys that type text or that the
/// column leaves alone. The same table serves every window, so a key does the same everywhere.
KeyCommand CommandForKey(Key key, KeyModifiers modifiers);

/// The first key the table binds to `command`, as a menu shows it beside the command; nothing
/// for commands no key runs, and for moves, which the table binds without Shift.
std::optional<KeyChord> KeyFor(ColumnCommand command);

bool IsMove(ColumnCommand command);

}  // namespace kobrana::column
