#include "ui/column_key_bindings.h"

#include <QKeyEvent>
#include <array>

namespace kobrana::ui {

namespace {

struct Binding {
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    ColumnCommand command;
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

// Moves, each of which Shift turns into extending the selection.
const std::array kMoves = {
    Binding{kNone, Qt::Key_Left, ColumnCommand::CharacterLeft},
    Binding{kNone, Qt::Key_Right, ColumnCommand::CharacterRight},
    Binding{kCtrl, Qt::Key_Left, ColumnCommand::WordLeft},
    Binding{kCtrl, Qt::Key_Right, ColumnCommand::WordRight},
    Binding{kNone, Qt::Key_Up, ColumnCommand::RowUp},
    Binding{kNone, Qt::Key_Down, ColumnCommand::RowDown},
    Binding{kNone, Qt::Key_Home, ColumnCommand::RowStart},
    Binding{kNone, Qt::Key_End, ColumnCommand::RowEnd},
    Binding{kNone, Qt::Key_PageUp, ColumnCommand::PageUp},
    Binding{kNone, Qt::Key_PageDown, ColumnCommand::PageDown},
    Binding{kCtrl, Qt::Key_Home, ColumnCommand::TextStart},
    Binding{kCtrl, Qt::Key_End, ColumnCommand::TextEnd},
};

const std::array kEdits = {
    Binding{kCtrl, Qt::Key_A, ColumnCommand::SelectAll},
    Binding{kCtrl, Qt::Key_C, ColumnCommand::Copy},
    Binding{kCtrl, Qt::Key_Insert, ColumnCommand::Copy},
    Binding{kCtrl, Qt::Key_X, ColumnCommand::Cut},
    Binding{kShift, Qt::Key_Delete, ColumnCommand::Cut},
    Binding{kCtrl, Qt::Key_V, ColumnCommand::Paste},
    Binding{kShift, Qt::Key_Insert, ColumnCommand::Paste},
    Binding{kNone, Qt::Key_Backspace, ColumnCommand::DeleteBackward},
    Binding{kShift, Qt::Key_Backspace, ColumnCommand::DeleteBackward},
    Binding{kNone, Qt::Key_Delete, ColumnCommand::DeleteForward},
    Binding{kCtrl, Qt::Key_Backspace, ColumnCommand::DeleteWordBackward},
    Binding{kCtrl, Qt::Key_Delete, ColumnCommand::DeleteWordForward},
    Binding{kNone, Qt::Key_Return, ColumnCommand::SplitLine},
    Binding{kNone, Qt::Key_Enter, ColumnCommand::SplitLine},
    Binding{kShift, Qt::Key_Return, ColumnCommand::SplitLine},
    Binding{kShift, Qt::Key_Enter, ColumnCommand::SplitLine},
    Binding{kCtrl, Qt::Key_Z, ColumnCommand::Undo},
    Binding{kCtrl, Qt::Key_Y, ColumnCommand::Redo},
    Binding{kCtrl | kShift, Qt::Key_Z, ColumnCommand::Redo},
    Binding{kCtrl, Qt::Key_S, ColumnCommand::Save},
    Binding{kCtrl, Qt::Key_F, ColumnCommand::Find},
};

template <typename Bindings>
ColumnCommand Find(const Bindings& bindings, Qt::KeyboardModifiers modifiers, int key) {
    for (const Binding& binding : bindings) {
        if (binding.modifiers == modifiers && binding.key == key) return binding.command;
    }
    return ColumnCommand::None;
}

}  // namespace

KeyCommand CommandForKey(const QKeyEvent& event) {
    // The keypad's keys act as the main ones.
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() &
        (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (const ColumnCommand edit = Find(kEdits, modifiers, event.key());
        edit != ColumnCommand::None) {
        return {edit, false};
    }
    const bool select = modifiers.testFlag(Qt::ShiftModifier);
    return {Find(kMoves, modifiers & ~Qt::ShiftModifier, event.key()), select};
}

bool IsMove(ColumnCommand command) {
    return command >= ColumnCommand::CharacterLeft && command <= ColumnCommand::TextEnd;
}

}  // namespace kobrana::ui
