// What assistive tools read of a column view and how they edit it, against a plain text editor
// holding the same text; characters and words against the column's own caret steps.
#include "ui/column_accessible.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/column/line_sources.h"
#include "tests/ui/form_test_support.h"
#include "tests/ui/qt_printers.h"
#include "ui/Unit1.h"
#include "ui/column_view.h"

namespace {

using kobrana::column::testing::GivenLines;
using kobrana::column::testing::NumberedLines;
using kobrana::ui::ColumnView;

// ASCII words and punctuation, an empty line, CJK, a surrogate pair, blanks at both ends,
// sentences, and a letter with a combining mark. The offsets in the tests below count in it:
// the lines start at 0, 27, 28, 35, 47, 64, 98 and 117, and the text ends at 121.
const std::vector<std::string> kLines = {
    "alpha beta,  gamma.Delta x",
    "",
    "中文字 测试",
    "smile \xF0\x9F\x98\x80 ok",
    "  lead   trail  ",
    "end. Two sentences here. And? yes",
    "foo_bar 3.14 don't",
    "e\xCC\x81te",
};

// Sentence, Paragraph and Line answers are compared with those of QPlainTextEdit, while Char and
// Word answers are compared with the column's own caret stops.
constexpr auto Char = QAccessible::CharBoundary;
constexpr auto Word = QAccessible::WordBoundary;
constexpr auto Sentence = QAccessible::SentenceBoundary;
constexpr auto Paragraph = QAccessible::ParagraphBoundary;
constexpr auto Line = QAccessible::LineBoundary;

// A piece of text as the text interface hands it out.
struct Piece {
    QString text;
    // Both offsets at -1 with an empty text mean that there is no piece. An empty line is a
    // different answer: its text is empty too, but its offsets are real, such as 27 and 27.
    int start = -1;
    int end = -1;
    // Offsets count as much as the text, since the same text, a line break for instance, occurs at
    // several places.
    bool operator==(const Piece& other) const {
        return text == other.text && start == other.start && end == other.end;
    }
};

// GoogleTest finds this overload by argument lookup and uses it in failure messages. The bracket
// and parenthesis show that start is included and end is not.
void PrintTo(const Piece& piece, std::ostream* out) {
    PrintTo(piece.text, out);
    *out << " [" << piece.start << ", " << piece.end << ')';
}

// Makes the direction a plain value, so that a table row can name which of the three text calls it
// tests.
enum class Where { Before, At, After };

// The interface writes the offsets straight into the piece. Where it leaves them alone they keep
// their -1, so an untouched result compares equal to an empty Piece.
Piece PieceOf(QAccessibleTextInterface* text, Where where, int offset,
              QAccessible::TextBoundaryType boundary) {
    Piece piece;
    switch (where) {
        case Where::Before:
            piece.text = text->textBeforeOffset(offset, boundary, &piece.start, &piece.end);
            break;
        case Where::At:
            piece.text = text->textAtOffset(offset, boundary, &piece.start, &piece.end);
            break;
        case Where::After:
            piece.text = text->textAfterOffset(offset, boundary, &piece.start, &piece.end);
            break;
    }
    return piece;
}

// What a tool was told, one line per event about the column.
std::vector<QString>& Told() {
    // Record is handed over as a plain function and cannot reach a fixture's members, so its log
    // is static. It outlives each test, which is why SetUp empties it.
    static std::vector<QString> told;
    return told;
}

// The edits a tool was told of: at a position, what went and what came.
struct ToldEdit {
    // Counted in the text as the earlier edits left it, not in the text the test began with; the
    // replay test depends on this.
    int position;
    QString removed;
    QString inserted;
};

// Holds the same insertions, removals and updates as Told(), but as values that can be applied to
// a string instead of lines to compare.
std::vector<ToldEdit>& ToldEdits() {
    static std::vector<ToldEdit> edits;
    return edits;
}

// Null outside a running test, so that events of a column being built or destroyed are not logged.
// SetUp points it at the column as one of its last steps.
QObject* listenedTo = nullptr;

// The event's type decides which subclass it is cast to, so each case must match its cast. Edits
// go to both logs; caret and selection events go to Told() only.
void Record(QAccessibleEvent* event) {
    if (event->object() != listenedTo) return;
    switch (event->type()) {
        case QAccessible::TextInserted: {
            const auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
            // An insertion is stored as a replacement of nothing and a removal as a replacement by
            // nothing, so a replay needs just one kind of step.
            ToldEdits().push_back({insert->changePosition(), QString(), insert->textInserted()});
            Told().push_back(QStringLiteral("inserted %1 '%2'")
                                 .arg(insert->changePosition())
                                 .arg(insert->textInserted()));
            break;
        }
        case QAccessible::TextRemoved: {
            const auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
            ToldEdits().push_back({remove->changePosition(), remove->textRemoved(), QString()});
            Told().push_back(QStringLiteral("removed %1 '%2'")
                                 .arg(remove->changePosition())
                                 .arg(remove->textRemoved()));
            break;
        }
        case QAccessible::TextUpdated: {
            const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
            ToldEdits().push_back(
                {update->changePosition(), update->textRemoved(), update->textInserted()});
            // Both texts go into one arg call, which fills the two places together. With separate
            // calls, a removed text containing something like %3 would be taken for a placeholder.
            Told().push_back(QStringLiteral("updated %1 '%2' to '%3'")
                                 .arg(update->changePosition())
                                 .arg(update->textRemoved(), update->textInserted()));
            break;
        }
        case QAccessible::TextCaretMoved:
            Told().push_back(
                QStringLiteral("caret %1")
                    .arg(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition()));
            break;
        case QAccessible::TextSelectionChanged: {
            const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
            Told().push_back(QStringLiteral("selected %1-%2 caret %3")
                                 .arg(selection->selectionStart())
                                 .arg(selection->selectionEnd())
                                 .arg(selection->cursorPosition()));
            break;
        }
        // Other event types are dropped without failing, so the logs hold only edits, caret moves
        // and selections.
        default:
            break;
    }
}

// A column and a plain text editor side by side, holding the same lines, with the column's
// events recorded.
class ColumnAccessibleTest : public ::testing::Test {
  protected:
    // The order matters: the accessibility support is installed before the first interface is
    // queried, both editors are filled before the window is shown, and recording begins last. A
    // fatal failure in here keeps the test body from running.
    void SetUp() override {
        kobrana::ui::installColumnAccessibility();
        kobrana::ui::divertColumnAccessibilityEvents(&Record);
        window.resize(900, 400);
        view = new ColumnView(&window);
        view->setGeometry(0, 0, 440, 400);
        view->appendLines(std::make_shared<GivenLines>(kLines));
        reference = new QPlainTextEdit(&window);
        reference->setGeometry(450, 0, 440, 400);
        // The editor's line boundary follows the lines as laid out, so with wrapping on, a long
        // line could be split and no longer match a whole line of text.
        reference->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Filled from the column's own text rather than from kLines, so both widgets start from
        // the identical string, line breaks included.
        reference->setPlainText(view->text());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        accessible = QAccessible::queryAccessibleInterface(view);
        ASSERT_NE(accessible, nullptr);
        text = accessible->textInterface();
        editable = accessible->editableTextInterface();
        referenceText = QAccessible::queryAccessibleInterface(reference)->textInterface();
        ASSERT_NE(text, nullptr);
        ASSERT_NE(editable, nullptr);
        // The logs are emptied after the column has been filled, so a test sees only the events of
        // its own actions and none left over from the test before.
        listenedTo = view;
        Told().clear();
        ToldEdits().clear();
    }

    // Runs before the fixture's members are destroyed, so nothing is recorded while the window
    // takes its widgets down.
    void TearDown() override {
        listenedTo = nullptr;
        kobrana::ui::divertColumnAccessibilityEvents(nullptr);
    }

    // Owns the view and the reference editor as child widgets. The pointers below are borrowed:
    // the widgets go with this window, and the interfaces are kept by Qt.
    QWidget window;
    ColumnView* view = nullptr;
    QPlainTextEdit* reference = nullptr;
    QAccessibleInterface* accessible = nullptr;
    QAccessibleTextInterface* text = nullptr;
    QAccessibleEditableTextInterface* editable = nullptr;
    QAccessibleTextInterface* referenceText = nullptr;
};

// The states are read twice, with the focus moved in between, so that each widget is compared with
// the other in the same condition: focused with focused, unfocused with unfocused.
TEST_F(ColumnAccessibleTest, IsAMultiLineEditableTextThatTakesTheFocus) {
    QAccessibleInterface* referenceAccessible = QAccessible::queryAccessibleInterface(reference);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    window.activateWindow();
    // A widget reports the focus only while its window is active, so the checks on the focused
    // state would be meaningless before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    view->setFocus();
    const QAccessible::State focused = accessible->state();
    // Taken while the column has the focus, which makes it the editor's unfocused state.
    const QAccessible::State referenceUnfocused = referenceAccessible->state();
    EXPECT_TRUE(focused.multiLine);
    EXPECT_TRUE(focused.editable);
    EXPECT_TRUE(focused.selectableText);
    EXPECT_TRUE(focused.focusable);
    EXPECT_TRUE(focused.focused);
    EXPECT_FALSE(focused.readOnly);

    reference->setFocus();
    const QAccessible::State unfocused = accessible->state();
    EXPECT_FALSE(unfocused.focused);
    // The same states as the editor's, whichever of the two has the focus.
    EXPECT_TRUE(unfocused == referenceUnfocused);
    EXPECT_TRUE(focused == referenceAccessible->state());

    view->setAccessibleName(QStringLiteral("文件路径"));
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("文件路径"));
}

TEST_F(ColumnAccessibleTest, HandsOutTheShownTextWholeAndByRange) {
    // Offsets count UTF-16 units and one unit for each line break between lines. The last line
    // starts at 117 and has four units, e, its combining mark, t and e, which gives 121 with no
    // break after it.
    ASSERT_EQ(text->characterCount(), 121);
    EXPECT_EQ(text->characterCount(), referenceText->characterCount());
    EXPECT_EQ(accessible->text(QAccessible::Value), view->text());
    EXPECT_EQ(text->text(0, text->characterCount()), view->text());

    struct Row {
        int start;
        int end;
        QString expected;
    };
    // The range 25 to 29 covers x, the break at 26, the empty line's break at 27 and the character
    // at 28. A range given backwards, 43 to 41, reads the same as 41 to 43, and an empty range at
    // the end gives an empty string.
    const std::vector<Row> rows = {
        {0, 5, QStringLiteral("alpha")},         {25, 29, QStringLiteral("x\n\n中")},
        {41, 43, QStringLiteral("\U0001F600")},  {43, 41, QStringLiteral("\U0001F600")},
        {117, 121, QStringLiteral("e\u0301te")}, {121, 121, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.start << ", " << row.end);
        EXPECT_EQ(text->text(row.start, row.end), row.expected);
        EXPECT_EQ(referenceText->text(row.start, row.end), row.expected);
    }
}

TEST_F(ColumnAccessibleTest, FindsCharactersWordsSentencesAndLinesAtAnOffset) {
    struct Row {
        int offset;
        QAccessible::TextBoundaryType boundary;
        Piece expected;
    };
    // An offset inside a piece gives the whole piece: 41 and 42 are the two halves of one emoji
    // and both answer 41 to 43. Offset 26 is the first line's break; by character it is the break
    // itself, by line it is the text before it, 0 to 26. Offset 121, behind the last character,
    // gives an empty piece at 121, not a missing one.
    const std::vector<Row> rows = {
        {0, Char, {QStringLiteral("a"), 0, 1}},
        {26, Char, {QStringLiteral("\n"), 26, 27}},
        {28, Char, {QStringLiteral("中"), 28, 29}},
        {41, Char, {QStringLiteral("\U0001F600"), 41, 43}},
        {42, Char, {QStringLiteral("\U0001F600"), 41, 43}},
        {117, Char, {QStringLiteral("e\u0301"), 117, 119}},
        {118, Char, {QStringLiteral("e\u0301"), 117, 119}},
        {121, Char, {QString(), 121, 121}},
        // A word is what Ctrl+Right steps over: the word and the blanks after it.
        {7, Word, {QStringLiteral("beta"), 6, 10}},
        {5, Word, {QStringLiteral("alpha "), 0, 6}},
        {12, Word, {QStringLiteral(",  "), 10, 13}},
        // A line's end, an empty line's too, is its line break, which the caret steps over alone.
        {26, Word, {QStringLiteral("\n"), 26, 27}},
        {27, Word, {QStringLiteral("\n"), 27, 28}},
        {29, Word, {QStringLiteral("中文字 "), 28, 32}},
        {42, Word, {QStringLiteral("\U0001F600 "), 41, 44}},
        {107, Word, {QStringLiteral("."), 107, 108}},
        {121, Word, {QString(), 121, 121}},
        {70, Sentence, {QStringLiteral("Two sentences here. "), 69, 89}},
        {30, Line, {QStringLiteral("中文字 测试"), 28, 34}},
        {26, Line, {QStringLiteral("alpha beta,  gamma.Delta x"), 0, 26}},
        {27, Line, {QString(), 27, 27}},
        {121, Line, {QStringLiteral("e\u0301te"), 117, 121}},
        {50, Paragraph, {QStringLiteral("  lead   trail  "), 47, 63}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "offset " << row.offset << " boundary " << row.boundary);
        EXPECT_EQ(PieceOf(text, Where::At, row.offset, row.boundary), row.expected);
    }
}

// The editor's answers are the expectation here, so no table is needed. Characters and words are
// left out because the column's own caret steps define them.
TEST_F(ColumnAccessibleTest, ReadsSentencesAndLinesAsThePlainTextEditorDoes) {
    for (const auto boundary : {Sentence, Paragraph, Line}) {
        // The end offset is included, since a caret can stand behind the last character; that
        // makes 122 offsets for 121 characters.
        for (int offset = 0; offset <= text->characterCount(); ++offset) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << " boundary " << boundary);
            EXPECT_EQ(PieceOf(text, Where::At, offset, boundary),
                      PieceOf(referenceText, Where::At, offset, boundary));
        }
    }
}

TEST_F(ColumnAccessibleTest, StepsToThePiecesBeforeAndAfter) {
    struct Row {
        Where where;
        int offset;
        QAccessible::TextBoundaryType boundary;
        Piece expected;
    };
    // Expected where no neighbour exists: before the first piece, after the last one, and after
    // the end of the text.
    const Piece none;
    // The neighbour is counted from the piece around the offset, not from the offset itself.
    // Offset 42 is the second half of the emoji at 41 to 43, so the next character is the blank at
    // 43. The line before offset 28 is the empty one, an empty text at 27, which differs from
    // none.
    const std::vector<Row> rows = {
        {Where::Before, 0, Char, none},
        {Where::Before, 41, Char, {QStringLiteral(" "), 40, 41}},
        {Where::After, 41, Char, {QStringLiteral(" "), 43, 44}},
        {Where::After, 42, Char, {QStringLiteral(" "), 43, 44}},
        {Where::After, 26, Char, {QStringLiteral("\n"), 27, 28}},
        {Where::After, 120, Char, none},
        {Where::Before, 0, Word, none},
        {Where::Before, 7, Word, {QStringLiteral("alpha "), 0, 6}},
        {Where::After, 0, Word, {QStringLiteral("beta"), 6, 10}},
        {Where::After, 7, Word, {QStringLiteral(",  "), 10, 13}},
        {Where::After, 25, Word, {QStringLiteral("\n"), 26, 27}},
        {Where::Before, 28, Word, {QStringLiteral("\n"), 27, 28}},
        {Where::After, 121, Word, none},
        {Where::After, 64, Sentence, {QStringLiteral("Two sentences here. "), 69, 89}},
        {Where::Before, 28, Line, {QString(), 27, 27}},
        {Where::After, 26, Line, {QString(), 27, 27}},
        {Where::After, 27, Line, {QStringLiteral("中文字 测试"), 28, 34}},
        {Where::Before, 3, Line, none},
        {Where::After, 120, Line, none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "offset " << row.offset << " boundary " << row.boundary
                                        << (row.where == Where::Before ? " before" : " after"));
        EXPECT_EQ(PieceOf(text, row.where, row.offset, row.boundary), row.expected);
    }
}

// Where the caret stops from the text's start on, pressing `key` until it stays.
std::vector<int> CaretStops(ColumnView* view, Qt::KeyboardModifiers modifiers) {
    // The walk begins at the start of the text, so the first stop is 0 whatever the caret position
    // was.
    view->setCaretOffset(0);
    std::vector<int> stops = {0};
    for (;;) {
        QTest::keyClick(view, Qt::Key_Right, modifiers);
        const int caret = int(view->caretOffset());
        // At the end of the text the key no longer moves the caret, and that ends the loop. The
        // last stop is therefore the end of the text, and neighbouring stops enclose one piece:
        // the text ab gives 0, 1, 2.
        if (caret == stops.back()) return stops;
        stops.push_back(caret);
    }
}

// A tool reading by characters or words hears what the arrow keys step over, offset by offset,
// and the pieces before and after are the steps before and after.
TEST_F(ColumnAccessibleTest, ReadsCharactersAndWordsAsTheCaretStepsOverThem) {
    // Pairs each boundary with the modifier that makes the Right key step by it: none for
    // characters, Ctrl for words.
    const std::pair<QAccessible::TextBoundaryType, Qt::KeyboardModifiers> units[] = {
        {Char, Qt::NoModifier}, {Word, Qt::ControlModifier}};
    for (const auto& [boundary, modifiers] : units) {
        const std::vector<int> stops = CaretStops(view, modifiers);
        // A walk that stuck earlier would leave the rest of the text unchecked without any
        // failure, so reaching the end is required first.
        ASSERT_EQ(stops.back(), text->characterCount());
        // Piece i lies between stops i and i + 1, so i + 1 must be a valid index. With n stops
        // there are n - 1 pieces.
        const auto pieceFrom = [&](std::size_t i) {
            return Piece{view->textRange(stops[i], stops[i + 1]), stops[i], stops[i + 1]};
        };
        for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
            // Word stops begin 0, 6, 10, 13. Offset 7 lies between 6 and 10, so the piece there is
            // beta, the one before is the first word with its blank, and the one after is the
            // comma with its two blanks.
            for (int offset = stops[i]; offset < stops[i + 1]; ++offset) {
                SCOPED_TRACE(testing::Message() << "offset " << offset << " boundary " << boundary);
                EXPECT_EQ(PieceOf(text, Where::At, offset, boundary), pieceFrom(i));
                EXPECT_EQ(PieceOf(text, Where::Before, offset, boundary),
                          i > 0 ? pieceFrom(i - 1) : Piece{});
                // The last piece has index size - 2, so a following piece exists only while i + 2
                // is below the number of stops.
                EXPECT_EQ(PieceOf(text, Where::After, offset, boundary),
                          i + 2 < stops.size() ? pieceFrom(i + 1) : Piece{});
            }
        }
    }
}

TEST_F(ColumnAccessibleTest, CharactersAndWordsAreTheModelsOwnInEveryScript) {
    struct Row {
        QString line;
        int offset;
        QAccessible::TextBoundaryType boundary;
        Piece expected;
    };
    // Two surrogate pairs and the joiner between them make five units. Behind the three units of
    // "hi " the picture covers 3 to 8, with the joiner at 5 and the last half at 7.
    const QString family = QStringLiteral("\U0001F469\u200D\U0001F4BB");
    const std::vector<Row> rows = {
        // A letter with its combining mark is one character, and in the word it belongs to.
        {QStringLiteral("e\u0301te"), 1, Char, {QStringLiteral("e\u0301"), 0, 2}},
        {QStringLiteral("e\u0301te"), 3, Word, {QStringLiteral("e\u0301te"), 0, 4}},
        // Two emoji joined into one picture are one character, from its joiner or either half.
        {"hi " + family + " ok", 5, Char, {family, 3, 8}},
        {"hi " + family + " ok", 7, Char, {family, 3, 8}},
        {"hi " + family + " ok", 4, Word, {family + " ", 3, 9}},
        // A path is read part by part, runs of separators together, extensions apart.
        {QStringLiteral("C:\\dir\\file.txt"), 0, Word, {QStringLiteral("C"), 0, 1}},
        {QStringLiteral("C:\\dir\\file.txt"), 2, Word, {QStringLiteral(":\\"), 1, 3}},
        {QStringLiteral("C:\\dir\\file.txt"), 9, Word, {QStringLiteral("file"), 7, 11}},
        {QStringLiteral("C:\\dir\\file.txt"), 11, Word, {QStringLiteral("."), 11, 12}},
        {QStringLiteral("/usr/lib/libc.so.6"), 15, Word, {QStringLiteral("so"), 14, 16}},
        // A run of Chinese is one word, each of its characters one character.
        {QStringLiteral("文件路径 abc"), 2, Word, {QStringLiteral("文件路径 "), 0, 5}},
        {QStringLiteral("文件路径 abc"), 2, Char, {QStringLiteral("路"), 2, 3}},
        {QStringLiteral("中文abc"), 3, Word, {QStringLiteral("abc"), 2, 5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.line.toStdString() << " offset " << row.offset
                                        << " boundary " << row.boundary);
        // Replaces the whole text, so the offsets in a row count from the start of its own line
        // and rows do not affect each other.
        view->setText(row.line);
        EXPECT_EQ(PieceOf(text, Where::At, row.offset, row.boundary), row.expected);
        // The caret steps over the same piece either way.
        const Qt::KeyboardModifiers modifiers =
            row.boundary == Word ? Qt::ControlModifier : Qt::NoModifier;
        // From the start of the expected piece, Right must land on its end and Left must come
        // back, so the piece is confirmed in both directions and not only by the text interface.
        view->setCaretOffset(row.expected.start);
        QTest::keyClick(view, Qt::Key_Right, modifiers);
        EXPECT_EQ(view->caretOffset(), row.expected.end);
        QTest::keyClick(view, Qt::Key_Left, modifiers);
        EXPECT_EQ(view->caretOffset(), row.expected.start);
    }
}

TEST_F(ColumnAccessibleTest, HandsOutNothingOutsideTheText) {
    // One below the first valid offset and one above the last. Offset 121 itself is valid and
    // answers with an empty piece, as the table of pieces at an offset shows.
    for (const int offset : {-1, 122}) {
        for (const Where where : {Where::Before, Where::At, Where::After}) {
            SCOPED_TRACE(testing::Message() << "offset " << offset);
            EXPECT_EQ(PieceOf(text, where, offset, Word), Piece{});
        }
    }
}

TEST_F(ColumnAccessibleTest, MovesTheCaretAndSelectsBothWays) {
    text->setCursorPosition(30);
    EXPECT_EQ(view->caretOffset(), 30);
    view->setCaretOffset(8);
    EXPECT_EQ(text->cursorPosition(), 8);
    EXPECT_EQ(text->selectionCount(), 0);

    // The first argument is the selection's index; the column has one selection at most, so its
    // index is 0. The caret goes to the second offset, 7.
    text->setSelection(0, 2, 7);
    EXPECT_EQ(view->selectionRange(), (QPair<qsizetype, qsizetype>{2, 7}));
    EXPECT_EQ(view->caretOffset(), 7);
    EXPECT_EQ(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(2, 7));
    // There is no selection 1. The variables still hold 2 and 7 from the call before, so reading 0
    // and 0 shows that the call resets them.
    text->selection(1, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 0));

    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
    // Dropping the selection leaves the caret where it was instead of moving it to the start.
    EXPECT_EQ(view->caretOffset(), 7);

    // Selecting backwards leaves the caret at the start, as in the editor.
    text->addSelection(9, 4);
    referenceText->addSelection(9, 4);
    // The range is reported in ascending order although it was given as 9 to 4; the direction
    // shows only in the caret position.
    EXPECT_EQ(view->selectionRange(), (QPair<qsizetype, qsizetype>{4, 9}));
    EXPECT_EQ(text->cursorPosition(), referenceText->cursorPosition());

    // The second argument is the caret's end here too, so selecting from 40 to 28 leaves the caret
    // at 28.
    view->setSelectionRange(40, 28);
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(28, 40));
    EXPECT_EQ(text->cursorPosition(), 28);
}

// The edits build on each other, and the text is kept after each one so that the undos can be
// checked step by step in reverse.
TEST_F(ColumnAccessibleTest, EditsChangeTheColumnAndEachUndoesInOneStep) {
    const QString original = view->text();
    editable->insertText(0, QStringLiteral("新"));
    EXPECT_TRUE(view->text().startsWith(QStringLiteral("新alpha beta")));
    const QString inserted = view->text();
    editable->deleteText(1, 7);
    EXPECT_TRUE(view->text().startsWith(QStringLiteral("新beta,")));
    const QString deleted = view->text();
    // The insertion added one unit and the deletion took six, so everything behind has moved five
    // to the left. Offsets 24 to 26 are the two characters that began at 29 to 31, and x has gone
    // from 25 to 20.
    editable->replaceText(24, 26, QStringLiteral("汉字\n二"));
    EXPECT_EQ(view->textRange(20, 31), QStringLiteral("x\n\n中汉字\n二 测试"));
    // The replacement text contains one line break, which turns the eight lines into nine.
    EXPECT_EQ(view->lineCount(), 9);

    view->undo();
    EXPECT_EQ(view->text(), deleted);
    view->undo();
    EXPECT_EQ(view->text(), inserted);
    view->undo();
    EXPECT_EQ(view->text(), original);

    // Setting the value replaces the whole text, and this too must be a single undo step.
    accessible->setText(QAccessible::Value, QStringLiteral("one\ntwo"));
    EXPECT_EQ(view->text(), QStringLiteral("one\ntwo"));
    view->undo();
    EXPECT_EQ(view->text(), original);
}

TEST_F(ColumnAccessibleTest, LineBreaksAToolInsertsMakeLinesAsInThePlainTextEditor) {
    QAccessibleEditableTextInterface* referenceEditable =
        QAccessible::queryAccessibleInterface(reference)->editableTextInterface();
    // Covers a carriage return with a line feed and carriage returns alone. The second insertion
    // works on the result of the first, and both widgets get the same edits, so they stay
    // comparable.
    for (const QString& inserted : {QStringLiteral("a\r\nb"), QStringLiteral("c\rd\r")}) {
        SCOPED_TRACE(inserted.toStdString());
        editable->insertText(3, inserted);
        referenceEditable->insertText(3, inserted);
        EXPECT_EQ(view->text(), reference->toPlainText());
        // Equal text alone would not show that the column also split its lines at the same places.
        EXPECT_EQ(view->lineCount(), reference->blockCount());
    }
}

TEST_F(ColumnAccessibleTest, TellsToolsOfEditsCaretMovesAndSelections) {
    struct Row {
        const char* action;
        std::function<void()> act;
        std::vector<QString> told;
    };
    // The rows run in order on one text, so each depends on those above it. The length goes from
    // 121 to 122 with the insertion, to 116 after six units are removed, and to 115 when beta
    // becomes eta. Adding or reordering a row changes the offsets and that final count.
    const std::vector<Row> rows = {
        {"insert",
         [&] { view->replaceRange(6, 6, QStringLiteral("中")); },
         {QStringLiteral("inserted 6 '中'"), QStringLiteral("caret 7")}},
        {"remove",
         [&] { view->replaceRange(0, 6, QString()); },
         {QStringLiteral("removed 0 'alpha '"), QStringLiteral("caret 0")}},
        {"replace",
         [&] { view->replaceRange(1, 5, QStringLiteral("eta")); },
         {QStringLiteral("updated 1 'beta' to 'eta'"), QStringLiteral("caret 4")}},
        {"caret", [&] { text->setCursorPosition(30); }, {QStringLiteral("caret 30")}},
        {"select",
         [&] { view->setSelectionRange(30, 35); },
         {QStringLiteral("caret 35"), QStringLiteral("selected 30-35 caret 35")}},
        {"unselect",
         [&] { text->removeSelection(0); },
         {QStringLiteral("selected 35-35 caret 35")}},
        {"reset",
         [&] {
             view->clear();
             // Clearing and appending are told separately: first the old text goes, then the new
             // text comes into an empty one.
             view->appendLines(std::make_shared<GivenLines>(std::vector<std::string>{"a", "b"}));
         },
         // The text left by the rows above, 115 characters, goes as blanks.
         {QStringLiteral("updated 0 '%1' to ''").arg(QString(115, QLatin1Char(' '))),
          QStringLiteral("updated 0 '' to 'a\nb'")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        Told().clear();
        row.act();
        // Events the view sent beside these are allowed; these must come, in this order.
        std::vector<QString> told;
        // Keeps only the events that equal an expected one, in the order they came. An unexpected
        // kind of event passes, but a missing, repeated or misplaced expected one fails.
        for (const QString& event : Told()) {
            if (std::find(row.told.begin(), row.told.end(), event) != row.told.end())
                told.push_back(event);
        }
        // A failure also prints the unfiltered log, which shows the events that were dropped from
        // the comparison.
        EXPECT_EQ(told, row.told) << testing::PrintToString(Told());
    }
}

// A tool that keeps its own copy of the text must be able to follow it by events alone. The edits
// come through the interface, undo, redo and the view itself, and the copy is compared only at the
// end.
TEST_F(ColumnAccessibleTest, ToldEditsReplayedOnTheOldTextGiveTheNewOne) {
    QString replayed = view->text();
    editable->insertText(6, QStringLiteral("新\n"));
    editable->deleteText(0, 3);
    editable->replaceText(30, 45, QStringLiteral("x"));
    view->undo();
    // The two undos take back the replacement and then the deletion; the redo below brings the
    // deletion back.
    view->undo();
    view->redo();
    view->setSelectionRange(2, 40);
    view->deleteSelection();
    view->undo();
    for (const ToldEdit& edit : ToldEdits()) {
        SCOPED_TRACE(testing::Message() << "at " << edit.position);
        // The removed text must stand in the copy at exactly that place. The test stops at the
        // first mismatch, since every later position would be counted in a wrong text.
        ASSERT_EQ(replayed.mid(edit.position, edit.removed.size()), edit.removed);
        replayed.replace(edit.position, edit.removed.size(), edit.inserted);
    }
    EXPECT_EQ(replayed, view->text());
}

// Tools may come while the program runs: one that comes is told of a new text against the text
// it found, not the one the column had when it was made.
TEST_F(ColumnAccessibleTest, AToolThatComesLaterIsToldAgainstTheTextItFound) {
    // With no receiver, the change to abc below goes untold, like a change made while no tool is
    // running.
    kobrana::ui::divertColumnAccessibilityEvents(nullptr);
    view->setText(QStringLiteral("abc"));
    kobrana::ui::divertColumnAccessibilityEvents(&Record);
    // Starting to listen must not by itself report an edit.
    EXPECT_TRUE(ToldEdits().empty());
    view->appendLines(std::make_shared<GivenLines>(std::vector<std::string>{"de"}));
    ASSERT_EQ(ToldEdits().size(), 1u);
    // Three blanks stand for abc, the text present when recording resumed. The 121 characters of
    // the fixture's text would show here as 121 blanks.
    EXPECT_EQ(ToldEdits()[0].removed, QStringLiteral("   "));
    EXPECT_EQ(ToldEdits()[0].inserted, QStringLiteral("abc\nde"));
}

TEST_F(ColumnAccessibleTest, PlacesCharactersOnTheScreenAndFindsThemThere) {
    const QPoint viewportOrigin = view->viewport()->mapToGlobal(QPoint(0, 0));
    // Taken from the start of the text, the middle of a word, a Chinese line, a surrogate pair and
    // the start of a later line.
    for (const int offset : {0, 7, 29, 41, 64}) {
        SCOPED_TRACE(offset);
        const QRect box = text->characterRect(offset);
        ASSERT_FALSE(box.isEmpty());
        // The view answers in viewport coordinates and the interface in screen coordinates, so the
        // two differ by the viewport's origin on the screen.
        EXPECT_EQ(box, view->characterRect(offset).translated(viewportOrigin));
        // The centre of the box has to lead back to the same offset; for the emoji that is its
        // first half, 41, and not 42.
        EXPECT_EQ(text->offsetAtPoint(box.center()), offset);
    }
    // A point above and to the left of the viewport belongs to no character and gives -1.
    EXPECT_EQ(text->offsetAtPoint(viewportOrigin - QPoint(5, 5)), -1);
}

TEST_F(ColumnAccessibleTest, ScrollsAPieceIntoView) {
    view->appendLines(std::make_shared<NumberedLines>(1000));
    // The offset behind the last character belongs to the last line, so this gives that line's
    // range without counting lines.
    const auto [lastStart, lastEnd] = view->lineRangeAt(view->characterCount());
    // A character scrolled out of view has a null rectangle. It must be null first, or the check
    // after scrolling would prove nothing.
    ASSERT_TRUE(text->characterRect(static_cast<int>(lastStart)).isNull());
    text->scrollToSubstring(static_cast<int>(lastStart), static_cast<int>(lastEnd));
    EXPECT_GT(view->firstVisibleLine(), 0);
    EXPECT_FALSE(text->characterRect(static_cast<int>(lastStart)).isNull());
}

TEST_F(ColumnAccessibleTest, ALargeColumnIsReadByRangeOnly) {
    view->clear();
    view->appendLines(std::make_shared<NumberedLines>(100000));
    const int count = text->characterCount();
    // Makes sure that the column is really large, more than 1048576 characters; the numbered lines
    // alone have to bring it there.
    ASSERT_GT(count, 1024 * 1024);
    // The whole value is withheld and comes back empty, whereas the small fixture text is handed
    // out in full. Reading by offset still works, as the checks below show.
    EXPECT_EQ(accessible->text(QAccessible::Value), QString());
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(count, Line, &start, &end),
              QStringLiteral("/data/folder/line 100000"));
    EXPECT_EQ(end, count);
    // Three units before the end is the middle of the six digits, and the piece is the whole
    // number.
    EXPECT_EQ(text->textAtOffset(count - 3, Word, &start, &end), QStringLiteral("100000"));
}

// Adds nothing to ShownForm; it only gives these tests a suite name of their own.
class WindowColumnsAccessible : public kobrana::ui::testing::ShownForm {};

// Named by their headings, which a screen reader cannot take from the caption once it shows a path.
TEST_F(WindowColumnsAccessible, EachColumnOfTheWindowIsAnEditableTextNamedByItsHeading) {
    // Pairs the form's name for each column with the heading expected as its accessible name.
    const std::pair<const char*, QString> columns[] = {
        {"Memo1", QStringLiteral("文件名")},
        {"Memo2", QStringLiteral("文件路径")},
        {"Memo3", QStringLiteral("文件名=文件路径")},
    };
    for (const auto& [name, heading] : columns) {
        SCOPED_TRACE(name);
        QAccessibleInterface* column =
            QAccessible::queryAccessibleInterface(kobrana::ui::testing::ColumnWidget(*form, name));
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->role(), QAccessible::EditableText);
        EXPECT_EQ(column->text(QAccessible::Name), heading);
        EXPECT_NE(column->textInterface(), nullptr);
        EXPECT_NE(column->editableTextInterface(), nullptr);
    }
}

// The first interface below `root`, depth first, that has `role`.
QAccessibleInterface* FindByRole(QAccessibleInterface* root, QAccessible::Role role) {
    // Accepting null lets a caller pass on the result of an interface query directly, and nothing
    // is found below it.
    if (root == nullptr) return nullptr;
    for (int index = 0; index < root->childCount(); ++index) {
        QAccessibleInterface* child = root->child(index);
        if (child == nullptr) continue;
        // A child is checked before its own descendants, and the role of the starting interface is
        // never checked, so a search from a menu would not return that menu.
        if (child->role() == role) return child;
        if (QAccessibleInterface* found = FindByRole(child, role)) return found;
    }
    return nullptr;
}

// The defaults let an expected entry state just what is set: a name and true describe an entry
// that is enabled, not checkable and not checked.
struct MenuEntry {
    QString name;
    bool enabled = false;
    bool checkable = false;
    bool checked = false;
    bool operator==(const MenuEntry&) const = default;
};

// A screen reader walks from the window down to the open menu, reads its entries and chooses one.
TEST_F(WindowColumnsAccessible, TheOpenContextMenuIsFoundFromTheWindowAndItsEntriesAct) {
    ColumnView* column = kobrana::ui::testing::ColumnWidget(*form, "Memo2");
    column->setText(QStringLiteral("a.txt\nb.txt"));
    // Leaves the column without a selection, the condition under which cutting is expected to be
    // disabled below.
    column->setCaretOffset(0);
    // Emptied so that the text found there at the end can only have come from pressing the menu
    // entry.
    QApplication::clipboard()->clear();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    // No menu may be found before one is opened, otherwise finding one later would say nothing
    // about the open menu.
    ASSERT_EQ(FindByRole(window, QAccessible::PopupMenu), nullptr);

    std::vector<MenuEntry> entries;
    bool copyAllPressed = false;
    // Sending the context menu event returns only once the menu has closed, so the walk through
    // the menu is queued beforehand and runs while it is open.
    QTimer::singleShot(0, [&] {
        QAccessibleInterface* menu = FindByRole(window, QAccessible::PopupMenu);
        if (menu == nullptr) {
            ADD_FAILURE() << "the open menu is not in the tree";
            // A menu left open would keep the event call below from returning, so each early exit
            // reports its failure and closes the menu first.
            if (QMenu* open = column->openContextMenu()) open->close();
            return;
        }
        // Below the column it belongs to.
        EXPECT_EQ(FindByRole(QAccessible::queryAccessibleInterface(column), QAccessible::PopupMenu),
                  menu);
        QAccessibleInterface* copyAll = nullptr;
        for (int index = 0; index < menu->childCount(); ++index) {
            QAccessibleInterface* item = menu->child(index);
            // Separators have a role of their own and are passed over, so only real entries are
            // collected.
            if (item->role() != QAccessible::MenuItem) continue;
            const QAccessible::State state = item->state();
            // The state flags are bit fields of a wider integer type, which braces do not convert
            // to bool implicitly; hence the casts. The negation already gives a bool.
            entries.push_back({item->text(QAccessible::Name), !state.disabled,
                               static_cast<bool>(state.checkable),
                               static_cast<bool>(state.checked)});
            if (entries.back().name == QStringLiteral("复制全部")) copyAll = item;
        }
        if (copyAll == nullptr || copyAll->actionInterface() == nullptr) {
            ADD_FAILURE() << "复制全部 cannot be pressed";
            if (QMenu* open = column->openContextMenu()) open->close();
            return;
        }
        // Read before the press, because pressing closes the menu this entry belongs to.
        copyAllPressed = copyAll->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction());
        copyAll->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            column->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(column->viewport(), &event);

    // Pressing the entry ran its command and closed the menu.
    EXPECT_TRUE(copyAllPressed);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a.txt\nb.txt"));
    // The column must have let go of its menu, and the search below must no longer find it from
    // the window.
    EXPECT_EQ(column->openContextMenu(), nullptr);
    EXPECT_EQ(FindByRole(window, QAccessible::PopupMenu), nullptr);
    const auto entry = [&](const QString& name) {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const MenuEntry& each) { return each.name == name; });
        // An entry that was not collected comes back under a changed name, so the comparison fails
        // and names it, and the end iterator is not dereferenced.
        return found != entries.end() ? *found : MenuEntry{name + QStringLiteral(" is missing")};
    };
    EXPECT_EQ(entry(QStringLiteral("撤销")), (MenuEntry{QStringLiteral("撤销"), true}));
    EXPECT_EQ(entry(QStringLiteral("剪切")), (MenuEntry{QStringLiteral("剪切"), false}));
    EXPECT_EQ(entry(QStringLiteral("保存为…")), (MenuEntry{QStringLiteral("保存为…"), true}));
    // The values after the name are enabled, checkable and checked, so wrapping is expected to be
    // available and switched on.
    EXPECT_EQ(entry(QStringLiteral("自动换行")),
              (MenuEntry{QStringLiteral("自动换行"), true, true, true}));
}

}  // namespace
