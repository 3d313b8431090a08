/*
 * Translates a key and its modifiers into a column command through two constant tables, one for
 * moves and one for everything else. The tables treat Shift differently: the edits spell it out as
 * part of the binding, while for moves it is taken off before the search and returned as a request
 * to select. The edits table is also read backwards, to find the key a menu shows for a command.
 */
#include "column/column_keys.h"

#include <array>

namespace kobrana::column {

namespace {

struct Binding {
    KeyModifiers modifiers;
    Key key;
    ColumnCommand command;
};

// Moves, each of which Shift turns into extending the selection.
constexpr std::array kMoves = {
    Binding{kNoModifier, Key::Left, ColumnCommand::CharacterLeft},
    Binding{kNoModifier, Key::Right, ColumnCommand::CharacterRight},
    Binding{kControl, Key::Left, ColumnCommand::WordLeft},
    Binding{kControl, Key::Right, ColumnCommand::WordRight},
    Binding{kNoModifier, Key::Up, ColumnCommand::RowUp},
    Binding{kNoModifier, Key::Down, ColumnCommand::RowDown},
    Binding{kNoModifier, Key::Home, ColumnCommand::RowStart},
    Binding{kNoModifier, Key::End, ColumnCommand::RowEnd},
    Binding{kNoModifier, Key::PageUp, ColumnCommand::PageUp},
    Binding{kNoModifier, Key::PageDown, ColumnCommand::PageDown},
    Binding{kControl, Key::Home, ColumnCommand::TextStart},
    Binding{kControl, Key::End, ColumnCommand::TextEnd},
};

// Order matters where a command has several keys, because KeyFor() returns the first: Control+C
// stands before Control+Insert, so that is what a menu shows for Copy.
constexpr std::array kEdits = {
    Binding{kControl, Key::A, ColumnCommand::SelectAll},
    Binding{kControl, Key::C, ColumnCommand::Copy},
    Binding{kControl, Key::Insert, ColumnCommand::Copy},
    Binding{kControl, Key::X, ColumnCommand::Cut},
    Binding{kShift, Key::Delete, ColumnCommand::Cut},
    Binding{kControl, Key::V, ColumnCommand::Paste},
    Binding{kShift, Key::Insert, ColumnCommand::Paste},
    Binding{kNoModifier, Key::Backspace, ColumnCommand::DeleteBackward},
    Binding{kShift, Key::Backspace, ColumnCommand::DeleteBackward},
    Binding{kNoModifier, Key::Delete, ColumnCommand::DeleteForward},
    Binding{kControl, Key::Backspace, ColumnCommand::DeleteWordBackward},
    Binding{kControl, Key::Delete, ColumnCommand::DeleteWordForward},
    Binding{kNoModifier, Key::Return, ColumnCommand::SplitLine},
    Binding{kNoModifier, Key::Enter, ColumnCommand::SplitLine},
    Binding{kShift, Key::Return, ColumnCommand::SplitLine},
    Binding{kShift, Key::Enter, ColumnCommand::SplitLine},
    Binding{kControl, Key::Z, ColumnCommand::Undo},
    Binding{kControl, Key::Y, ColumnCommand::Redo},
    Binding{kControl | kShift, Key::Z, ColumnCommand::Redo},
    Binding{kControl, Key::S, ColumnCommand::Save},
    Binding{kControl | kShift, Key::S, ColumnCommand::SaveAll},
    Binding{kControl, Key::F, ColumnCommand::Find},
};

// Modifiers must match exactly, so Control+Alt+C does not find the binding for Control+C.
template <typename Bindings>
ColumnCommand Find(const Bindings& bindings, KeyModifiers modifiers, Key key) {
    for (const Binding& binding : bindings) {
        if (binding.modifiers == modifiers && binding.key == key) return binding.command;
    }
    return ColumnCommand::None;
}

}  // namespace

KeyCommand CommandForKey(Key key, KeyModifiers modifiers) {
    if (key == Key::Other) return {};
    // Shift is still among the modifiers here, which tells Control+Shift+Z (Redo) from Control+Z
    // (Undo).
    if (const ColumnCommand edit = Find(kEdits, modifiers, key); edit != ColumnCommand::None) {
        return {edit, false};
    }
    // Control+Shift+Left has modifiers 2 | 1 = 3; without the Shift bit that is 2, which finds
    // WordLeft, and the result asks to select.
    const ColumnCommand move = Find(kMoves, static_cast<KeyModifiers>(modifiers & ~kShift), key);
    return {move, move != ColumnCommand::None && (modifiers & kShift) != 0};
}

std::optional<KeyChord> KeyFor(ColumnCommand command) {
    for (const Binding& binding : kEdits) {
        if (binding.command == command) return KeyChord{binding.key, binding.modifiers};
    }
    return std::nullopt;
}

// Relies on the order of ColumnCommand: a new move has to stand between CharacterLeft and TextEnd,
// and other commands outside them, or ColumnEditor::run() would send them the wrong way.
bool IsMove(ColumnCommand command) {
    return command >= ColumnCommand::CharacterLeft && command <= ColumnCommand::TextEnd;
}

}  // namespace kobrana::column
