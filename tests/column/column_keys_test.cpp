// The key table both windows share: key and modifiers to a command.
#include "column/column_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace kobrana::column;

// Each row is looked up on its own, so the order of rows doesn't matter. Shift has two roles in
// them. With a move it keeps the command and sets select, as for Left and Shift+Left. With other
// keys select stays false, and Shift may pick another command: Ctrl+Z is Undo, Ctrl+Shift+Z is
// Redo.
TEST(ColumnKeys, KeysWithTheirModifiersGiveTheirCommands) {
    struct Row {
        Key key;
        KeyModifiers modifiers;
        KeyCommand expected;
    };
    const KeyModifiers ctrlShift = kControl | kShift;
    // Alt or Meta turns a known key into an empty KeyCommand, even where the rest of the chord has
    // a command: Ctrl+Z is Undo, but Ctrl+Alt+Z is nothing. A lookup that ignored extra modifiers
    // would fail those rows.
    const std::vector<Row> rows = {
        {Key::Left, kNoModifier, {ColumnCommand::CharacterLeft, false}},
        {Key::Left, kShift, {ColumnCommand::CharacterLeft, true}},
        {Key::Right, ctrlShift, {ColumnCommand::WordRight, true}},
        {Key::End, kControl, {ColumnCommand::TextEnd, false}},
        {Key::Home, ctrlShift, {ColumnCommand::TextStart, true}},
        {Key::PageDown, kShift, {ColumnCommand::PageDown, true}},
        {Key::Z, kControl, {ColumnCommand::Undo, false}},
        {Key::Z, ctrlShift, {ColumnCommand::Redo, false}},
        {Key::Y, kControl, {ColumnCommand::Redo, false}},
        {Key::Delete, kShift, {ColumnCommand::Cut, false}},
        {Key::Insert, kShift, {ColumnCommand::Paste, false}},
        {Key::Insert, kControl, {ColumnCommand::Copy, false}},
        {Key::Backspace, kShift, {ColumnCommand::DeleteBackward, false}},
        {Key::Backspace, kControl, {ColumnCommand::DeleteWordBackward, false}},
        {Key::Enter, kShift, {ColumnCommand::SplitLine, false}},
        {Key::S, kControl, {ColumnCommand::Save, false}},
        {Key::S, ctrlShift, {ColumnCommand::SaveAll, false}},
        {Key::F, kControl, {ColumnCommand::Find, false}},
        // Keys that type, or that another modifier makes the window's.
        {Key::A, kNoModifier, {}},
        {Key::A, kShift, {}},
        {Key::Z, kControl | kAlt, {}},
        {Key::Left, kAlt, {}},
        {Key::Left, kMeta | kShift, {}},
        {Key::Other, kControl, {}},
    };
    for (const Row& row : rows) {
        // The rows share the two checks below, so this trace is what tells which row failed.
        SCOPED_TRACE(::testing::Message() << "key " << static_cast<int>(row.key) << " modifiers "
                                          << static_cast<int>(row.modifiers));
        const KeyCommand got = CommandForKey(row.key, row.modifiers);
        EXPECT_EQ(got.command, row.expected.command);
        EXPECT_EQ(got.select, row.expected.select);
    }
}

// KeyFor goes the other way, from a command to one chord. Where several chords run a command it
// has to pick the same one each time: Redo answers to Ctrl+Y and Ctrl+Shift+Z, and Ctrl+Y is
// shown.
TEST(ColumnKeys, AMenuShowsTheFirstKeyOfACommand) {
    struct Row {
        ColumnCommand command;
        std::optional<KeyChord> expected;
    };
    const std::vector<Row> rows = {
        {ColumnCommand::Redo, KeyChord{Key::Y, kControl}},
        {ColumnCommand::Copy, KeyChord{Key::C, kControl}},
        {ColumnCommand::Paste, KeyChord{Key::V, kControl}},
        {ColumnCommand::Save, KeyChord{Key::S, kControl}},
        {ColumnCommand::SaveAll, KeyChord{Key::S, kControl | kShift}},
        {ColumnCommand::CopyAll, std::nullopt},
        {ColumnCommand::ToggleWrapping, std::nullopt},
    };
    for (const Row& row : rows) {
        const std::optional<KeyChord> chord = KeyFor(row.command);
        // Two empty optionals compare equal, so commands without a key pass here and skip the
        // lookup below.
        EXPECT_EQ(chord, row.expected) << static_cast<int>(row.command);
        // The key shown runs the command.
        if (chord) {
            EXPECT_EQ(CommandForKey(chord->key, chord->modifiers).command, row.command);
        }
    }
}

// SelectAll changes the selection but is no move, so Shift has nothing to extend there.
TEST(ColumnKeys, MovesAreTheCommandsThatShiftExtends) {
    EXPECT_TRUE(IsMove(ColumnCommand::CharacterLeft));
    EXPECT_TRUE(IsMove(ColumnCommand::TextEnd));
    EXPECT_FALSE(IsMove(ColumnCommand::SelectAll));
    EXPECT_FALSE(IsMove(ColumnCommand::None));
}

}  // namespace
