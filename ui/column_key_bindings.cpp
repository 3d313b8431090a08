/*
 * Translates between Qt's keys and those of the column model through two tables, each read in both
 * directions. A key press goes from Qt to the model, whose own table then picks the command. A
 * chord of the model goes back to Qt as a key sequence.
 */
#include "ui/column_key_bindings.h"

#include <QKeyEvent>
#include <algorithm>
#include <iterator>
#include <utility>

namespace kobrana::ui {

namespace {

using column::Key;

// Qt's names of the keys of the model's table.
constexpr std::pair<Qt::Key, Key> kKeys[] = {
    {Qt::Key_Left, Key::Left},
    {Qt::Key_Right, Key::Right},
    {Qt::Key_Up, Key::Up},
    {Qt::Key_Down, Key::Down},
    {Qt::Key_Home, Key::Home},
    {Qt::Key_End, Key::End},
    {Qt::Key_PageUp, Key::PageUp},
    {Qt::Key_PageDown, Key::PageDown},
    {Qt::Key_Insert, Key::Insert},
    {Qt::Key_Delete, Key::Delete},
    {Qt::Key_Backspace, Key::Backspace},
    {Qt::Key_Return, Key::Return},
    {Qt::Key_Enter, Key::Enter},
    {Qt::Key_A, Key::A},
    {Qt::Key_C, Key::C},
    {Qt::Key_F, Key::F},
    {Qt::Key_S, Key::S},
    {Qt::Key_V, Key::V},
    {Qt::Key_X, Key::X},
    {Qt::Key_Y, Key::Y},
    {Qt::Key_Z, Key::Z},
};

Key ModelKey(int key) {
    for (const auto& [qt, model] : kKeys) {
        if (qt == key) return model;
    }
    // A key without a row still reaches the model's lookup, as Other and with its modifiers.
    return Key::Other;
}

// Qt's names of the model's modifiers. The keypad's keys act as the main ones, so its modifier
// has none.
constexpr std::pair<Qt::KeyboardModifier, column::KeyModifiers> kModifiers[] = {
    {Qt::ShiftModifier, column::kShift},
    {Qt::ControlModifier, column::kControl},
    {Qt::AltModifier, column::kAlt},
    {Qt::MetaModifier, column::kMeta},
};

column::KeyModifiers ModelModifiers(Qt::KeyboardModifiers modifiers) {
    column::KeyModifiers model = column::kNoModifier;
    for (const auto& [qt, modifier] : kModifiers) {
        // Modifiers without a row, such as the keypad's, are dropped here, so Ctrl with a keypad
        // key gives the same value as Ctrl alone.
        if (modifiers.testFlag(qt)) model |= modifier;
    }
    return model;
}

}  // namespace

QKeySequence KeySequenceOf(column::KeyChord chord) {
    // Each model key stands in one row only, so the first match is the only one.
    const auto found = std::find_if(std::begin(kKeys), std::end(kKeys),
                                    [chord](const auto& pair) { return pair.second == chord.key; });
    // A chord whose key has no row, such as Other, gives an empty sequence.
    if (found == std::end(kKeys)) return {};
    Qt::KeyboardModifiers modifiers;
    for (const auto& [qt, modifier] : kModifiers) {
        modifiers.setFlag(qt, (chord.modifiers & modifier) != 0);
    }
    return QKeySequence(QKeyCombination(modifiers, found->first));
}

KeyCommand CommandForKey(const QKeyEvent& event) {
    return column::CommandForKey(ModelKey(event.key()), ModelModifiers(event.modifiers()));
}

}  // namespace kobrana::ui
