// The column's editing core: edits, history steps, the caret's moves and what a view hears.
#include "column/column_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/column/line_sources.h"
#include "tests/column/plain_layout.h"

namespace {

using namespace kobrana::column;
using kobrana::column::testing::GivenLines;
using kobrana::column::testing::PlainLayout;
using EditKind = ColumnEditor::EditKind;

std::u16string Whole(const ColumnEditor& editor) {
    return editor.text().text({}, editor.text().end());
}

// Records what a view would hear, one line a call.
struct RecordingWatcher final : ColumnWatcher {
    void replacing(TextPosition from, TextPosition to, std::u16string_view inserted) override {
        heard.push_back("replacing " + Place(from) + "-" + Place(to) + " " + Utf8Of(inserted));
    }
    void replaced(TextPosition, TextPosition, std::u16string_view, TextIndex lines) override {
        heard.push_back("replaced, " + std::to_string(lines) + " lines before");
    }
    void steppingThroughHistory() override { heard.push_back("stepping"); }
    void steppedThroughHistory() override { heard.push_back("stepped"); }
    void caretOrSelectionMoved(CaretPlace before) override {
        heard.push_back("moved from " + Place(before.caret));
    }
    static std::string Place(TextPosition at) {
        return std::to_string(at.line) + ":" + std::to_string(at.column);
    }
    std::vector<std::string> heard;
};

// In an empty editor the lines become the whole text; after existing text they start on a new
// line, as the last test shows.
void Fill(ColumnEditor& editor, std::vector<std::string> lines) {
    editor.appendSource(std::make_shared<GivenLines>(std::move(lines)));
}

// Typing c, d and the blank makes one step and e a second one, so the first undo removes just e
// and the second the rest.
TEST(ColumnEditor, TypingJoinsIntoOneStepUntilABlankAndUndoPutsTheCaretBack) {
    ColumnEditor editor;
    Fill(editor, {"ab"});
    editor.setSelection({0, 2}, {0, 2});
    for (const char16_t* typed : {u"c", u"d", u" ", u"e"}) editor.insertTyped(typed);
    EXPECT_EQ(Whole(editor), u"abcd e");
    editor.undo();
    EXPECT_EQ(Whole(editor), u"abcd ");
    // Undo puts the caret where the step began, here after the blank.
    EXPECT_EQ(editor.caret(), (TextPosition{0, 5}));
    editor.undo();
    EXPECT_EQ(Whole(editor), u"ab");
    EXPECT_EQ(editor.caret(), (TextPosition{0, 2}));
    EXPECT_FALSE(editor.canUndo());
    editor.redo();
    EXPECT_EQ(Whole(editor), u"abcd ");
    EXPECT_EQ(editor.caret(), (TextPosition{0, 5}));
}

// a, the character under test and b are typed one after another, then one undo follows. If the
// character ended the step, b alone goes; if not, the three are a single step and nothing is left.
TEST(ColumnEditor, AnyBlankEndsATypingStepButOtherCharactersDoNot) {
    struct Row {
        std::u16string typed;
        std::u16string afterUndo;
    };
    // The ideographic, no-break and thin spaces and the tab count as blanks; the hyphen and the
    // zero-width space do not.
    const std::vector<Row> rows = {
        {u" ", u"a "},           {u"\u3000", u"a\u3000"}, {u"\u00A0", u"a\u00A0"},
        {u"\u2009", u"a\u2009"}, {u"\t", u"a\t"},         {u"-", u""},
        {u"\u200B", u""},
    };
    for (const Row& row : rows) {
        ColumnEditor editor;
        for (const std::u16string& typed :
             {std::u16string(u"a"), row.typed, std::u16string(u"b")}) {
            editor.insertTyped(typed);
        }
        editor.undo();
        EXPECT_EQ(Whole(editor), row.afterUndo) << Utf8Of(row.typed);
    }
}

// "\r\n" counts as one break, not two, so three breaks give four lines and the caret ends after d
// at 3:1.
TEST(ColumnEditor, PastedLineBreaksOfAnySystemBecomeLineFeeds) {
    ColumnEditor editor;
    editor.replace({}, {}, u"a\r\nb\rc\nd", EditKind::Other);
    EXPECT_EQ(Whole(editor), u"a\nb\nc\nd");
    EXPECT_EQ(editor.text().lineCount(), 4);
    EXPECT_EQ(editor.caret(), (TextPosition{3, 1}));
}

// Each row gets a fresh editor, so rows do not depend on each other. A CaretPlace lists the anchor
// first and the caret second; with both the same, nothing is selected.
TEST(ColumnEditor, KeyCommandsEditAndMoveAroundTheCaret) {
    struct Row {
        const char* name;
        std::vector<std::string> lines;
        CaretPlace place;
        ColumnCommand command;
        bool select;
        std::u16string expected;
        CaretPlace after;
    };
    // Columns count UTF-16 units: the surrogate pair after g takes columns 1 and 2, so backspace
    // goes from 3 to 1, while a combining mark is one unit and goes without its base letter. A
    // selection lying backwards is covered too: with the anchor at 4 and the caret at 1, right
    // ends at 4, the later end.
    const std::vector<Row> rows = {
        {"backspace joins lines",
         {"one", "two"},
         {{1, 0}, {1, 0}},
         ColumnCommand::DeleteBackward,
         false,
         u"onetwo",
         {{0, 3}, {0, 3}}},
        {"backspace takes a whole surrogate pair",
         {"g\xf0\x9d\x84\x9e"},
         {{0, 3}, {0, 3}},
         ColumnCommand::DeleteBackward,
         false,
         u"g",
         {{0, 1}, {0, 1}}},
        {"backspace takes a combining mark alone",
         {"e\xcc\x81"},
         {{0, 2}, {0, 2}},
         ColumnCommand::DeleteBackward,
         false,
         u"e",
         {{0, 1}, {0, 1}}},
        {"delete with a selection takes the selection",
         {"abcdef"},
         {{0, 1}, {0, 4}},
         ColumnCommand::DeleteForward,
         false,
         u"aef",
         {{0, 1}, {0, 1}}},
        {"delete at a line's end joins the next",
         {"ab", "cd"},
         {{0, 2}, {0, 2}},
         ColumnCommand::DeleteForward,
         false,
         u"abcd",
         {{0, 2}, {0, 2}}},
        {"ctrl+backspace takes the word",
         {"one two"},
         {{0, 7}, {0, 7}},
         ColumnCommand::DeleteWordBackward,
         false,
         u"one ",
         {{0, 4}, {0, 4}}},
        {"ctrl+delete takes the word and its blank",
         {"one two"},
         {{0, 0}, {0, 0}},
         ColumnCommand::DeleteWordForward,
         false,
         u"two",
         {{0, 0}, {0, 0}}},
        {"return splits the line",
         {"abcd"},
         {{0, 2}, {0, 2}},
         ColumnCommand::SplitLine,
         false,
         u"ab\ncd",
         {{1, 0}, {1, 0}}},
        {"right at a line's end goes to the next",
         {"ab", "cd"},
         {{0, 2}, {0, 2}},
         ColumnCommand::CharacterRight,
         false,
         u"ab\ncd",
         {{1, 0}, {1, 0}}},
        {"left at the start stays",
         {"ab"},
         {{0, 0}, {0, 0}},
         ColumnCommand::CharacterLeft,
         false,
         u"ab",
         {{0, 0}, {0, 0}}},
        {"left over a selection ends at its start",
         {"abcdef"},
         {{0, 1}, {0, 4}},
         ColumnCommand::CharacterLeft,
         false,
         u"abcdef",
         {{0, 1}, {0, 1}}},
        {"right over a selection ends at its end",
         {"abcdef"},
         {{0, 4}, {0, 1}},
         ColumnCommand::CharacterRight,
         false,
         u"abcdef",
         {{0, 4}, {0, 4}}},
        {"shift+right extends",
         {"abc"},
         {{0, 1}, {0, 1}},
         ColumnCommand::CharacterRight,
         true,
         u"abc",
         {{0, 1}, {0, 2}}},
        {"word right stops after the blank",
         {"one two"},
         {{0, 0}, {0, 0}},
         ColumnCommand::WordRight,
         false,
         u"one two",
         {{0, 4}, {0, 4}}},
        {"word left at a line's start goes up",
         {"one", "two"},
         {{1, 0}, {1, 0}},
         ColumnCommand::WordLeft,
         false,
         u"one\ntwo",
         {{0, 3}, {0, 3}}},
        {"down from the last line goes to the end",
         {"ab", "cd"},
         {{1, 1}, {1, 1}},
         ColumnCommand::RowDown,
         false,
         u"ab\ncd",
         {{1, 2}, {1, 2}}},
        {"up from the first line goes to the start",
         {"ab", "cd"},
         {{0, 1}, {0, 1}},
         ColumnCommand::RowUp,
         false,
         u"ab\ncd",
         {{0, 0}, {0, 0}}},
        {"ctrl+shift+end selects to the end",
         {"ab", "cd"},
         {{0, 1}, {0, 1}},
         ColumnCommand::TextEnd,
         true,
         u"ab\ncd",
         {{0, 1}, {1, 2}}},
        {"select all",
         {"ab", "cd"},
         {{0, 1}, {0, 1}},
         ColumnCommand::SelectAll,
         false,
         u"ab\ncd",
         {{0, 0}, {1, 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ColumnEditor editor;
        Fill(editor, row.lines);
        PlainLayout layout(editor);
        editor.setSelection(row.place.anchor, row.place.caret);
        // True is expected even when the caret has nowhere to go, as with left at the start; false
        // is for commands left to the view.
        EXPECT_TRUE(editor.run(row.command, row.select, layout));
        EXPECT_EQ(Whole(editor), row.expected);
        EXPECT_EQ(editor.anchor(), row.after.anchor);
        EXPECT_EQ(editor.caret(), row.after.caret);
    }
}

// A false result tells the view to handle the command itself, so a command moved into the editor
// must leave this list.
TEST(ColumnEditor, TheViewsOwnCommandsAreLeftToIt) {
    ColumnEditor editor;
    PlainLayout layout(editor);
    for (const ColumnCommand command :
         {ColumnCommand::Copy, ColumnCommand::Cut, ColumnCommand::Paste, ColumnCommand::Save,
          ColumnCommand::SaveAll, ColumnCommand::Find, ColumnCommand::None}) {
        EXPECT_FALSE(editor.run(command, false, layout)) << static_cast<int>(command);
    }
}

// The aim is column 5. The middle line has two characters, so the caret stops at 2 there, yet
// reaches 5 again on the third line.
TEST(ColumnEditor, UpAndDownKeepAimingWhereTheyStartedOverShortLines) {
    ColumnEditor editor;
    Fill(editor, {"abcdef", "ab", "abcdef"});
    PlainLayout layout(editor);
    editor.setSelection({0, 5}, {0, 5});
    editor.run(ColumnCommand::RowDown, false, layout);
    EXPECT_EQ(editor.caret(), (TextPosition{1, 2}));
    editor.run(ColumnCommand::RowDown, false, layout);
    EXPECT_EQ(editor.caret(), (TextPosition{2, 5}));
    // Any other move forgets where they aimed.
    editor.run(ColumnCommand::CharacterLeft, false, layout);
    // The left step put the caret at 2:4, so the way up aims at 4: through 1:2 to 0:4, not 0:5.
    editor.run(ColumnCommand::RowUp, false, layout);
    editor.run(ColumnCommand::RowUp, false, layout);
    EXPECT_EQ(editor.caret(), (TextPosition{0, 4}));
}

// A page in this layout is two rows: from row 0 the caret and the scroll offset both go to 2.
// Paging up with select keeps the anchor at 2:0 while the caret returns to the top.
TEST(ColumnEditor, PagesScrollTheViewBeforeTheCaretFollows) {
    ColumnEditor editor;
    Fill(editor, {"a", "b", "c", "d", "e"});
    PlainLayout layout(editor);
    editor.run(ColumnCommand::PageDown, false, layout);
    EXPECT_EQ(editor.caret(), (TextPosition{2, 0}));
    EXPECT_EQ(layout.scrolled, 2);
    editor.run(ColumnCommand::PageUp, true, layout);
    EXPECT_EQ(editor.caret(), (TextPosition{0, 0}));
    EXPECT_EQ(editor.anchor(), (TextPosition{2, 0}));
    EXPECT_EQ(layout.scrolled, 0);
}

TEST(ColumnEditor, EndOfAWrappedRowStandsBeforeTheBlankItWrappedAt) {
    ColumnEditor editor;
    Fill(editor, {"abc defgh"});
    // At a width of 4, "abc defgh" wraps into "abc ", "defg" and "h".
    PlainLayout layout(editor, 4);
    editor.setSelection({0, 1}, {0, 1});
    editor.run(ColumnCommand::RowEnd, false, layout);
    // Column 4 already belongs to the next row, so the end is 3, before the blank.
    EXPECT_EQ(editor.caret(), (TextPosition{0, 3}));
    editor.setSelection({0, 5}, {0, 5});
    editor.run(ColumnCommand::RowEnd, false, layout);
    // The second row breaks inside a word with no blank to stand before, so its end is 8, the same
    // column where "h" starts.
    EXPECT_EQ(editor.caret(), (TextPosition{0, 8}));
    editor.setSelection({0, 6}, {0, 6});
    editor.run(ColumnCommand::RowStart, false, layout);
    EXPECT_EQ(editor.caret(), (TextPosition{0, 4}));
}

// "hree" is taken from the third line and put at the destination, where it is selected again. A
// move is a removal and an insertion, and a single undo must take back both.
TEST(ColumnEditor, MovingTheSelectionIsOneStepAndSelectsItWhereItLands) {
    struct Row {
        TextPosition to;
        std::u16string expected;
        CaretPlace after;
    };
    // The first two destinations lie before the selection, so removing it does not shift them.
    // With {1, 2} the text lands between tw and o, and the selection spans columns 2 to 6.
    const std::vector<Row> rows = {
        {{1, 2}, u"one\ntwhreeo\nt", {{1, 2}, {1, 6}}},
        {{0, 0}, u"hreeone\ntwo\nt", {{0, 0}, {0, 4}}},
        {{2, 3}, u"one\ntwo\nthree", {{2, 1}, {2, 5}}},  // within the selection: nothing
    };
    for (const Row& row : rows) {
        ColumnEditor editor;
        Fill(editor, {"one", "two", "three"});
        editor.setSelection({2, 1}, {2, 5});
        editor.moveSelection(row.to);
        EXPECT_EQ(Whole(editor), row.expected);
        EXPECT_EQ(editor.anchor(), row.after.anchor);
        EXPECT_EQ(editor.caret(), row.after.caret);
        // In the last row there is nothing to undo, and the text must still be the original.
        editor.undo();
        EXPECT_EQ(Whole(editor), u"one\ntwo\nthree");
    }
}

// Fill is not heard at all. A replacement is announced before and after, then the caret's move;
// undo gives the stepping pair in place of the replacing one. The selection from 0:1 to 1:1
// touches two lines, and x leaves the text "axd" with the caret at 0:2, which the last entry
// reports as the place before the undo.
TEST(ColumnEditor, TheWatcherHearsEachChangeInOrder) {
    RecordingWatcher watcher;
    ColumnEditor editor(&watcher);
    Fill(editor, {"ab", "cd"});
    editor.setSelection({0, 1}, {1, 1});
    editor.insertTyped(u"x");
    editor.undo();
    EXPECT_EQ(watcher.heard, (std::vector<std::string>{
                                 "moved from 0:0",
                                 "replacing 0:1-1:1 x",
                                 "replaced, 2 lines before",
                                 "moved from 1:1",
                                 "stepping",
                                 "stepped",
                                 "moved from 0:2",
                             }));
}

TEST(ColumnEditor, PlacesOutsideTheTextAreBroughtInside) {
    ColumnEditor editor;
    Fill(editor, {"ab", "cdef"});
    editor.setSelection({-1, 5}, {7, 9});
    EXPECT_EQ(editor.anchor(), (TextPosition{0, 2}));
    EXPECT_EQ(editor.caret(), (TextPosition{1, 4}));
}

// Appending a source drops the steps so far, so the typed word can no longer be undone, though it
// stays in the text.
TEST(ColumnEditor, ANewSourceStartsANewHistoryAndClearingEmptiesTheText) {
    ColumnEditor editor;
    editor.insertTyped(u"typed");
    Fill(editor, {"more"});
    EXPECT_FALSE(editor.canUndo());
    EXPECT_EQ(Whole(editor), u"typed\nmore");
    editor.clear();
    EXPECT_TRUE(editor.text().isEmpty());
    EXPECT_EQ(editor.caret(), TextPosition{});
}

}  // namespace
