// The column view as an editor: keys, mouse, undo, the context menu, input methods, the
// clipboard, wrapping, and a column of a million lines.
#include "ui/column_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QDropEvent>
#include <QFontDatabase>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextCharFormat>
#include <memory>
#include <string>
#include <vector>

#include "tests/column/line_sources.h"
#include "tests/ui/qt_printers.h"

namespace {

using kobrana::column::testing::GivenLines;
using kobrana::column::testing::NumberedLines;
using kobrana::ui::ColumnView;
using kobrana::ui::TextPosition;

// These two marks write a caret and a selection into a plain string, so a text under test must not
// contain either character itself.
constexpr QChar kCaret = u'|';
constexpr QChar kAnchor = u'^';

/// One key press, or text typed key by key.
struct Key {
    // Used only when `typed` is empty; press() sends either the combination or the text.
    QKeyCombination keys;
    QString typed;
};
Key Press(QKeyCombination keys) { return {keys, {}}; }
Key Type(const char* text) { return {{}, QString::fromUtf8(text)}; }

/// How many pixels of `area` in `image` are of `colour`.
int PixelsOf(const QImage& image, const QRect& area, const QColor& colour) {
    // A pixel counts only if its colour matches exactly, so blended edges of letters are left out.
    // The bounds are inclusive because QRect's bottom() and right() name the last row and column
    // inside it.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) count += image.pixelColor(x, y) == colour;
    }
    return count;
}

class ColumnViewTest : public ::testing::Test {
  protected:
    ColumnViewTest() {
        // With a fixed-width font a column of characters is also a column on the screen, so Up and
        // Down land on offsets that the tests can name.
        view.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        view.resize(400, 200);
        // The view is shown, active and focused before each test, since rectangles, painting and
        // focus are checked on a live widget.
        view.show();
        view.activateWindow();
        view.setFocus();
        // The clipboard belongs to the whole process, so text copied by an earlier test would
        // otherwise be offered here.
        QApplication::clipboard()->clear();
    }

    /// Fills the view from a source with `marked` text: '|' is the caret, '^' the anchor of a
    /// selection.
    void show(const QString& marked) {
        // The text must hold one '|'; the '^' may be left out, which gives a caret without a
        // selection.
        QString text = marked;
        const qsizetype anchorMark = text.indexOf(kAnchor);
        qsizetype caret = text.indexOf(kCaret);
        qsizetype anchor = anchorMark < 0 ? caret : anchorMark;
        // Both marks were located with the other still in the text, so the later one is a place
        // too far. In "a^bc|" the anchor is at 1 and the caret at 4; without the '^' the caret
        // belongs at 3.
        if (anchorMark >= 0 && anchorMark < caret) --caret;
        if (anchorMark > caret) --anchor;
        text.remove(kAnchor).remove(kCaret);
        std::vector<std::string> lines;
        for (const QString& line : text.split(QLatin1Char('\n')))
            lines.push_back(line.toStdString());
        // Clearing first makes the text the column's only source and drops the undo history of the
        // row before.
        view.clear();
        view.appendLines(std::make_shared<GivenLines>(lines));
        view.setSelectionRange(anchor, caret);
    }

    /// The view's text with its caret and anchor marked as show() reads them.
    QString marked() const {
        QString text = view.text();
        const qsizetype caret = view.caretOffset();
        const auto [start, end] = view.selectionRange();
        // selectionRange() gives its ends in order and does not tell which one moves, so the
        // anchor is whichever end the caret is not at.
        const qsizetype anchor = caret == start ? end : start;
        if (anchor == caret) return text.insert(caret, kCaret);
        // The later mark goes in first, so that it does not shift the earlier offset. For "abcd"
        // with anchor 1 and caret 3, "abc|d" comes first and then "a^bc|d".
        if (anchor > caret) return text.insert(anchor, kAnchor).insert(caret, kCaret);
        return text.insert(caret, kCaret).insert(anchor, kAnchor);
    }

    void press(const std::vector<Key>& keys) {
        // Events go straight to the view as a press and a release, so they arrive even if the
        // window system has not given it the focus.
        auto send = [this](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, key, modifiers, text);
                QApplication::sendEvent(&view, &event);
            }
        };
        for (const Key& key : keys) {
            if (key.typed.isEmpty()) send(key.keys.key(), key.keys.keyboardModifiers(), {});
            // One key per character, a surrogate pair being one character.
            for (qsizetype at = 0; at < key.typed.size();) {
                const qsizetype length = key.typed.at(at).isHighSurrogate() ? 2 : 1;
                // Typed characters come with an unknown key, so the view has to go by the event's
                // text. A surrogate pair travels in one event, as half of it is no character.
                send(Qt::Key_unknown, {}, key.typed.mid(at, length));
                at += length;
            }
        }
    }

    // The point is in the viewport's coordinates. The character must be on the screen, since one
    // that is scrolled away has an empty rectangle.
    QPoint pointOf(qsizetype offset) const { return view.characterRect(offset).center(); }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Qt reports the buttons still held after the event, so a release holds none. A move names
        // no button as its cause but does carry the held one, which makes it a drag.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
        QApplication::sendEvent(view.viewport(), &event);
    }

    /// Turns the wheel towards the user by `notches`.
    void wheelDown(int notches) {
        const QPointF at(10, 10);
        // A notch is 120 units of angle, and a negative value turns the wheel towards the user,
        // which moves on through the text.
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -notches * 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    }

    ColumnView view;
};

TEST_F(ColumnViewTest, KeysMoveSelectAndEdit) {
    struct Row {
        const char* start;
        std::vector<Key> keys;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {"ab|c", {Press(Qt::Key_Left)}, "a|bc"},
        {"ab|c", {Press(Qt::Key_Right), Press(Qt::Key_Right)}, "abc|"},
        {"abc|\ndef", {Press(Qt::Key_Right)}, "abc\n|def"},
        {"abc\n|def", {Press(Qt::Key_Left)}, "abc|\ndef"},
        {"abc\nd|ef", {Press(Qt::Key_Up)}, "a|bc\ndef"},
        {"abc|\nd\nefg", {Press(Qt::Key_Down), Press(Qt::Key_Down)}, "abc\nd\nefg|"},
        {"a|bc\ndef", {Press(Qt::Key_Up)}, "|abc\ndef"},
        {"abc\nd|ef", {Press(Qt::Key_Down)}, "abc\ndef|"},
        {"ab|c\ndef", {Press(Qt::Key_Home)}, "|abc\ndef"},
        {"ab|c\ndef", {Press(Qt::Key_End)}, "abc|\ndef"},
        {"ab|c\ndef", {Press(Qt::CTRL | Qt::Key_End)}, "abc\ndef|"},
        {"abc\nde|f", {Press(Qt::CTRL | Qt::Key_Home)}, "|abc\ndef"},
        {"a|bc\ndef", {Press(Qt::Key_PageDown)}, "abc\ndef|"},
        {"abc\nde|f", {Press(Qt::Key_PageUp)}, "|abc\ndef"},
        {"one two| six", {Press(Qt::CTRL | Qt::Key_Left)}, "one |two six"},
        {"one |two six", {Press(Qt::CTRL | Qt::Key_Right)}, "one two |six"},
        {"one\n|two", {Press(Qt::CTRL | Qt::Key_Left)}, "one|\ntwo"},
        {"a|bc", {Press(Qt::SHIFT | Qt::Key_Right)}, "a^b|c"},
        {"abc\nd|ef", {Press(Qt::SHIFT | Qt::Key_Up)}, "a|bc\nd^ef"},
        {"ab|c\ndef", {Press(Qt::SHIFT | Qt::Key_Home)}, "|ab^c\ndef"},
        {"a|bc\ndef", {Press(Qt::CTRL | Qt::SHIFT | Qt::Key_End)}, "a^bc\ndef|"},
        {"one |two", {Press(Qt::CTRL | Qt::SHIFT | Qt::Key_Right)}, "one ^two|"},
        {"a^bc|", {Press(Qt::Key_Left)}, "a|bc"},
        {"a|bc^", {Press(Qt::Key_Right)}, "abc|"},
        {"ab|c\nd", {Press(Qt::CTRL | Qt::Key_A)}, "^abc\nd|"},
        {"ab|c", {Press(Qt::Key_Backspace)}, "a|c"},
        {"abc\n|def", {Press(Qt::Key_Backspace)}, "abc|def"},
        {"|abc", {Press(Qt::Key_Backspace)}, "|abc"},
        {"ab|c", {Press(Qt::Key_Delete)}, "ab|"},
        {"abc|\ndef", {Press(Qt::Key_Delete)}, "abc|def"},
        {"a^bc|d", {Press(Qt::Key_Delete)}, "a|d"},
        {"one two|", {Press(Qt::CTRL | Qt::Key_Backspace)}, "one |"},
        {"|one two", {Press(Qt::CTRL | Qt::Key_Delete)}, "|two"},
        {"one|\ntwo", {Press(Qt::CTRL | Qt::Key_Right)}, "one\n|two"},
        {"one|\ntwo", {Press(Qt::CTRL | Qt::Key_Delete)}, "one|two"},
        {"one\n|two", {Press(Qt::CTRL | Qt::Key_Backspace)}, "one|two"},
        {"a😀|b", {Press(Qt::Key_Left)}, "a|😀b"},
        {"a|😀b", {Press(Qt::SHIFT | Qt::Key_Right)}, "a^😀|b"},
        {"a|😀b", {Press(Qt::Key_Delete)}, "a|b"},
        {"^a\nb\nc|", {Press(Qt::Key_Return)}, "\n|"},
        {"ab\nc^d|", {Press(Qt::SHIFT | Qt::Key_Up), Press(Qt::SHIFT | Qt::Key_Down)}, "ab\nc^d|"},
        {"ab|c", {Press(Qt::Key_Return)}, "ab\n|c"},
        {"ab|c", {Press(Qt::Key_Enter)}, "ab\n|c"},
        {"a^bc|", {Type("x")}, "ax|"},
        {"|", {Type("报告 ok")}, "报告 ok|"},
        {"a|", {Type("😀")}, "a😀|"},
        {"a|b", {Type("\u200c")}, "a\u200c|b"},
        {"a😀|", {Press(Qt::Key_Backspace)}, "a|"},
        {"e\u0301|x", {Press(Qt::Key_Backspace)}, "e|x"},
        {"|e\u0301x", {Press(Qt::Key_Delete)}, "|x"},
        {"|", {Press(Qt::Key_Up), Press(Qt::Key_PageDown), Press(Qt::Key_Backspace)}, "|"},
        {"|", {Press(Qt::CTRL | Qt::Key_Backspace), Press(Qt::CTRL | Qt::Key_Delete)}, "|"},
        // Every line is a left-to-right paragraph, one of right-to-left words too: Right goes
        // on through the text and Left back, as in the Windows window.
        {"שלום| עולם", {Press(Qt::Key_Left)}, "שלו|ם עולם"},
        {"שלום |עולם", {Press(Qt::Key_Right)}, "שלום ע|ולם"},
        {"שלום| עולם", {Press(Qt::CTRL | Qt::Key_Left)}, "|שלום עולם"},
        {"ש^לו|ם", {Press(Qt::Key_Left)}, "ש|לום"},
        {"ש^לו|ם", {Press(Qt::Key_Right)}, "שלו|ם"},
        {"ab|", {Type("cd"), Press(Qt::CTRL | Qt::Key_Z)}, "ab|"},
        {"ab|", {Type("cd"), Press(Qt::CTRL | Qt::Key_Z), Press(Qt::CTRL | Qt::Key_Y)}, "abcd|"},
        {"ab|",
         {Type("cd"), Press(Qt::CTRL | Qt::Key_Z), Press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         "abcd|"},
        {"a|b", {Press(Qt::Key_Return), Press(Qt::CTRL | Qt::Key_Z)}, "a|b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.start) + " -> " + row.expected);
        // Reloads the text for every row, so that Ctrl+Z in one row cannot reach edits made in
        // another.
        show(QString::fromUtf8(row.start));
        press(row.keys);
        EXPECT_EQ(marked(), QString::fromUtf8(row.expected));
    }
}

TEST_F(ColumnViewTest, ClipboardKeysCopyCutAndPaste) {
    struct Row {
        const char* start;
        Key key;
        const char* clipboardBefore;
        const char* expected;
        const char* clipboardAfter;
    };
    // Copying with no selection leaves the clipboard as it was. Pasted "\r\n" and lone "\r" both
    // become "\n" in the column, so "1\r2\r" adds two breaks, while the clipboard keeps its own
    // bytes. A paste replaces the selection and leaves the caret behind the new text.
    const std::vector<Row> rows = {
        {"a^bc|", Press(Qt::CTRL | Qt::Key_C), "", "a^bc|", "bc"},
        {"a^b\nc|", Press(Qt::CTRL | Qt::Key_Insert), "", "a^b\nc|", "b\nc"},
        {"a^bc|d", Press(Qt::CTRL | Qt::Key_X), "", "a|d", "bc"},
        {"a^bc|d", Press(Qt::SHIFT | Qt::Key_Delete), "", "a|d", "bc"},
        {"ab|c", Press(Qt::CTRL | Qt::Key_C), "kept", "ab|c", "kept"},
        {"a|d", Press(Qt::CTRL | Qt::Key_V), "x\ny", "ax\ny|d", "x\ny"},
        {"a^b|", Press(Qt::SHIFT | Qt::Key_Insert), "z", "az|", "z"},
        {"a|", Press(Qt::CTRL | Qt::Key_V), "1\r\n2", "a1\n2|", "1\r\n2"},
        {"a|b", Press(Qt::CTRL | Qt::Key_V), "1\r2\r", "a1\n2\n|b", "1\r2\r"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.start);
        // Set before the key is sent, so the check afterwards also proves that a key which should
        // not touch the clipboard did not.
        QApplication::clipboard()->setText(QString::fromUtf8(row.clipboardBefore));
        show(QString::fromUtf8(row.start));
        press({row.key});
        EXPECT_EQ(marked(), QString::fromUtf8(row.expected));
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(row.clipboardAfter));
    }
}

TEST_F(ColumnViewTest, UndoTakesBackTypingAWordAtATimeAndAPasteAtOnce) {
    struct Row {
        const char* start;
        std::vector<Key> keys;
        // The text after each Ctrl+Z, until there is nothing left to undo.
        std::vector<const char*> undone;
    };
    QApplication::clipboard()->setText(QStringLiteral("1\n2\n3\n4"));
    // Typing is cut into steps at words: "one two" and two Backspaces take three undos, the first
    // for both deletions, then "two", then "one ". Moving the caret between two letters starts a
    // new step as well, and so does Return. Typing over a selection is one step that brings the
    // selection back. Typing after an undo replaces the undone step, so one undo is enough again.
    const std::vector<Row> rows = {
        {"|",
         {Type("one two"), Press(Qt::Key_Backspace), Press(Qt::Key_Backspace)},
         {"one two|", "one |", "|"}},
        {"ab|", {Type("x"), Press(Qt::Key_Left), Type("y")}, {"ab|x", "ab|"}},
        {"abc|", {Press(Qt::Key_Backspace), Press(Qt::Key_Backspace)}, {"abc|"}},
        {"a|b", {Press(Qt::CTRL | Qt::Key_V)}, {"a|b"}},
        {"a|b", {Press(Qt::Key_Return), Type("c")}, {"a\n|b", "a|b"}},
        {"a^b|c", {Type("xy")}, {"a^b|c"}},
        {"ab|", {Type("x"), Press(Qt::CTRL | Qt::Key_Z), Type("y")}, {"ab|"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.start);
        show(QString::fromUtf8(row.start));
        press(row.keys);
        // The keys of each row end in an edit, and a new edit discards what could be redone.
        EXPECT_FALSE(view.canRedo());
        for (const char* expected : row.undone) {
            // Stops the test when there are fewer steps than listed; the check after the loop
            // catches extra ones.
            ASSERT_TRUE(view.canUndo()) << expected;
            press({Press(Qt::CTRL | Qt::Key_Z)});
            EXPECT_EQ(marked(), QString::fromUtf8(expected));
        }
        EXPECT_FALSE(view.canUndo());
    }
}

TEST_F(ColumnViewTest, ANewListingStartsANewHistory) {
    show("a|");
    // Leaves an undone step behind, so that clear() has a redo history to discard.
    press({Type("x"), Press(Qt::CTRL | Qt::Key_Z)});
    EXPECT_TRUE(view.canRedo());
    view.clear();
    EXPECT_FALSE(view.canUndo());
    EXPECT_FALSE(view.canRedo());
    view.appendLines(std::make_shared<GivenLines>(std::vector<std::string>{"new"}));
    // Filling the column from a source is not an edit: undo must not take a listing away.
    EXPECT_FALSE(view.canUndo());
}

TEST_F(ColumnViewTest, CountsLinesAfterEdits) {
    show("one\ntwo|");
    EXPECT_EQ(view.lineCount(), 2);
    press({Press(Qt::Key_Return)});
    EXPECT_EQ(view.lineCount(), 3);
    press({Press(Qt::CTRL | Qt::Key_A), Press(Qt::Key_Delete)});
    // A column with no text counts 0 lines, not one empty line. The first typed character brings
    // the count to 1.
    EXPECT_EQ(view.lineCount(), 0);
    press({Type("x")});
    EXPECT_EQ(view.lineCount(), 1);
    press({Press(Qt::Key_Return)});
    // The text is now "x" and a break, and the empty line after that break counts too.
    EXPECT_EQ(view.lineCount(), 2);
}

TEST_F(ColumnViewTest, MouseClicksPlaceTheCaretAndDragsSelect) {
    show("|alpha beta\ngamma");
    mouse(QEvent::MouseButtonPress, pointOf(2), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, pointOf(2), Qt::LeftButton);
    // The press is at the middle of a character, where rounding may put the caret on either side,
    // so both are accepted and the later check uses the one found.
    const qsizetype clicked = view.caretOffset();
    EXPECT_TRUE(clicked == 2 || clicked == 3) << clicked;

    // With Shift held, the press extends from the caret and does not place it anew. The earlier
    // click stays the anchor and, being the lower offset, the start of the range.
    mouse(QEvent::MouseButtonPress, pointOf(13), Qt::LeftButton, Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, pointOf(13), Qt::LeftButton);
    EXPECT_EQ(view.selectionRange().first, clicked);

    // The press lies left of the first character and the drag ends 200 pixels beyond the last
    // line's text. Both points must snap to the nearest text, so the whole column is selected.
    mouse(QEvent::MouseButtonPress, pointOf(0) - QPoint(20, 0), Qt::LeftButton);
    mouse(QEvent::MouseMove, pointOf(14) + QPoint(200, 0), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, pointOf(14) + QPoint(200, 0), Qt::LeftButton);
    EXPECT_EQ(view.selectedText(), QStringLiteral("alpha beta\ngamma"));
}

TEST_F(ColumnViewTest, DoubleClickSelectsAWordAndTripleClickALine) {
    show("|alpha beta\ngamma");
    const QPoint inBeta = pointOf(8);
    mouse(QEvent::MouseButtonPress, inBeta, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, inBeta, Qt::LeftButton);
    // Qt sends a double click as a press and a release followed by this event, so the sequence is
    // given in full.
    mouse(QEvent::MouseButtonDblClick, inBeta, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, inBeta, Qt::LeftButton);
    EXPECT_EQ(view.selectedText(), QStringLiteral("beta"));
    // A further press at the same point right after a double click counts as the third click. The
    // line is taken together with its break, unlike the word.
    mouse(QEvent::MouseButtonPress, inBeta, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, inBeta, Qt::LeftButton);
    EXPECT_EQ(view.selectedText(), QStringLiteral("alpha beta\n"));
}

TEST_F(ColumnViewTest, SelectingOffersThePrimarySelectionAndAMiddleClickPastesIt) {
    QClipboard* clipboard = QApplication::clipboard();
    // The primary selection is a feature of X11 and some Wayland desktops; other platforms have
    // nothing to check here.
    if (!clipboard->supportsSelection()) GTEST_SKIP() << "the platform has no primary selection";
    show("|alpha beta");
    const QPoint inBeta = pointOf(8);
    mouse(QEvent::MouseButtonDblClick, inBeta, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, inBeta, Qt::LeftButton);
    EXPECT_EQ(clipboard->text(QClipboard::Selection), QStringLiteral("beta"));
    // A point left of the first character means offset 0, so the word goes in before the text. The
    // caret ends up behind it and the selection is gone.
    mouse(QEvent::MouseButtonPress, pointOf(0) - QPoint(20, 0), Qt::MiddleButton);
    mouse(QEvent::MouseButtonRelease, pointOf(0) - QPoint(20, 0), Qt::MiddleButton);
    EXPECT_EQ(marked(), QStringLiteral("beta|alpha beta"));
}

TEST_F(ColumnViewTest, DroppedTextLandsWhereItIsDropped) {
    show("|alpha\nbeta");
    QMimeData data;
    data.setText(QStringLiteral("X\nY"));
    // Half a width left of the character's middle is its left edge, the boundary at offset 8. In
    // "alpha\nbeta" that lies between "be" and "ta".
    const QPointF at = pointOf(8) - QPoint(view.characterRect(8).width() / 2, 0);
    // A drop is preceded by an enter and a move, and each has to be accepted, since Qt withholds
    // the drop from a widget that refused the drag.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(marked(), QStringLiteral("alpha\nbeX\nY|ta"));
    // Both the inserted text and its break are one step, so a single undo restores the column.
    view.undo();
    EXPECT_EQ(view.text(), QStringLiteral("alpha\nbeta"));

    QMimeData image;
    // A colour as image data brings no text, so the view must refuse the drag as it enters.
    image.setImageData(QColor(Qt::red));
    QDragEnterEvent refused(at.toPoint(), Qt::CopyAction, &image, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(ColumnViewTest, MovingTheSelectionIsOneStepAndSelectsItWhereItLands) {
    struct Row {
        const char* start;
        TextPosition to;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {"^ab|cd", {0, 4}, "cd^ab|"},
        {"ab^cd|", {0, 0}, "^cd|ab"},
        {"a^b\nc|d\nef", {2, 1}, "ad\ne^b\nc|f"},
        {"ab\nc^d|\nef", {0, 1}, "a^d|b\nc\nef"},
        {"a^bc|d", {0, 4}, "ad^bc|"},
        {"a^bc|d", {0, 2}, "a^bc|d"},
        {"a^bc|d", {0, 3}, "a^bc|d"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.start);
        show(QString::fromUtf8(row.start));
        const QString before = view.text();
        view.moveSelection(row.to);
        EXPECT_EQ(marked(), QString::fromUtf8(row.expected));
        // Rows that move nothing leave no history and have nothing to take back. For the others a
        // single undo has to restore the text and empty the history.
        if (view.canUndo()) {
            view.undo();
            EXPECT_EQ(view.text(), before);
            EXPECT_FALSE(view.canUndo());
        }
    }
}

TEST_F(ColumnViewTest, AClickWithinTheSelectionPlacesTheCaretWhenReleased) {
    show("a^bcd|e");
    mouse(QEvent::MouseButtonPress, pointOf(2), Qt::LeftButton);
    // The press must not drop the selection yet, because a drag of the selected text may start
    // with it. Only a release without a move makes it a plain click.
    EXPECT_EQ(view.selectedText(), QStringLiteral("bcd"));
    mouse(QEvent::MouseButtonRelease, pointOf(2), Qt::LeftButton);
    EXPECT_TRUE(view.selectedText().isEmpty());
    const qsizetype caret = view.caretOffset();
    EXPECT_TRUE(caret == 2 || caret == 3) << caret;
}

TEST_F(ColumnViewTest, DraggingPastTheBottomEdgeScrolls) {
    view.appendLines(std::make_shared<NumberedLines>(500));
    const QPoint top = pointOf(0);
    mouse(QEvent::MouseButtonPress, top, Qt::LeftButton);
    // One move is sent, 40 pixels below the edge, and then no more. The view has to go on
    // scrolling by itself while the button is held, which the wait below gives it up to 3 seconds
    // to do.
    mouse(QEvent::MouseMove, QPoint(top.x(), view.viewport()->height() + 40), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.firstVisibleLine() > 5; }, 3000));
    mouse(QEvent::MouseButtonRelease, QPoint(top.x(), view.viewport()->height() + 40),
          Qt::LeftButton);
    // The caret travels with the scrolling, while the anchor stays where the press was.
    EXPECT_GT(view.caretPosition().line, view.firstVisibleLine());
    EXPECT_EQ(view.anchorPosition(), (TextPosition{0, 0}));
}

TEST_F(ColumnViewTest, ContextMenuOffersWhatCanActWithItsShortcuts) {
    struct Row {
        const char* start;
        // Whether the row edits the text and takes it back first, so that there is something to
        // undo while the text looks the same.
        bool edited;
        const char* clipboard;
        std::vector<QString> enabled;
    };
    // The lists are in the menu's order. Selecting all is not offered once everything is selected,
    // and copying all needs some text. Saving and wrapping are offered even for an empty column.
    // Pasting depends on the clipboard alone.
    const std::vector<Row> rows = {
        {"|", false, "", {"保存为…", "全部保存为 CSV…", "自动换行"}},
        {"|", false, "x", {"粘贴", "保存为…", "全部保存为 CSV…", "自动换行"}},
        {"ab|c", false, "", {"全选", "复制全部", "保存为…", "全部保存为 CSV…", "自动换行"}},
        {"a^bc|",
         false,
         "",
         {"剪切", "复制", "删除", "全选", "复制全部", "保存为…", "全部保存为 CSV…", "自动换行"}},
        {"^abc|",
         false,
         "",
         {"剪切", "复制", "删除", "复制全部", "保存为…", "全部保存为 CSV…", "自动换行"}},
        {"ab|c", true, "", {"撤销", "全选", "复制全部", "保存为…", "全部保存为 CSV…", "自动换行"}},
    };
    // Every caption the menu shows must be in this table, enabled or not, so a new entry has to be
    // added here with its shortcut. An empty string means that the entry shows none.
    const std::vector<std::pair<QString, QString>> shortcuts = {
        {"撤销", "Ctrl+Z"},    {"重做", "Ctrl+Y"},
        {"剪切", "Ctrl+X"},    {"复制", "Ctrl+C"},
        {"粘贴", "Ctrl+V"},    {"删除", "Del"},
        {"全选", "Ctrl+A"},    {"复制全部", ""},
        {"保存为…", "Ctrl+S"}, {"全部保存为 CSV…", "Ctrl+Shift+S"},
        {"自动换行", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.start);
        if (*row.clipboard == '\0') {
            QApplication::clipboard()->clear();
        } else {
            QApplication::clipboard()->setText(QString::fromUtf8(row.clipboard));
        }
        show(QString::fromUtf8(row.start));
        if (row.edited) {
            // The letter goes in and out again, which leaves the text "abc" but fills the undo
            // history.
            press({Type("d"), Press(Qt::Key_Backspace)});
            view.setCaretOffset(2);
        }
        // The caller owns the menu, hence the unique_ptr.
        const std::unique_ptr<QMenu> menu(view.createContextMenu());
        std::vector<QString> enabled;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            const QString caption = action->text();
            const QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
            const auto known =
                std::find_if(shortcuts.begin(), shortcuts.end(),
                             [&](const auto& entry) { return entry.first == caption; });
            ASSERT_NE(known, shortcuts.end()) << caption.toStdString();
            EXPECT_EQ(shortcut, known->second);
            if (action->isEnabled()) enabled.push_back(caption);
        }
        EXPECT_EQ(enabled, row.enabled);
    }
}

TEST_F(ColumnViewTest, TheMenuOffersPastingWithoutReadingTheClipboard) {
    // Text another program holds would come over whole, on every right click.
    struct CountingMimeData : QMimeData {
        // QMimeData fetches its contents through this method, while asking which formats there are
        // does not pass through it. Counting here therefore tells reading from looking.
        QVariant retrieveData(const QString& format, QMetaType type) const override {
            ++reads;
            return QMimeData::retrieveData(format, type);
        }
        mutable int reads = 0;
    };
    auto* data = new CountingMimeData;
    data->setText(QStringLiteral("pasted"));
    // The clipboard takes ownership of the data. The raw pointer stays good for the check below as
    // long as nothing else is put on the clipboard.
    QApplication::clipboard()->setMimeData(data);
    show("|");
    const std::unique_ptr<QMenu> menu(view.createContextMenu());
    const QList<QAction*> actions = menu->actions();
    const auto paste = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
        return action->text().startsWith(QStringLiteral("粘贴"));
    });
    ASSERT_NE(paste, actions.end());
    EXPECT_TRUE((*paste)->isEnabled());
    EXPECT_EQ(data->reads, 0);
}

TEST_F(ColumnViewTest, CopyAllFromTheMenuLeavesTheSelectionAlone) {
    show("on^e\ntw|o");
    const std::unique_ptr<QMenu> menu(view.createContextMenu());
    const QList<QAction*> actions = menu->actions();
    const auto copyAll = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
        return action->text() == QStringLiteral("复制全部");
    });
    ASSERT_NE(copyAll, actions.end());
    (*copyAll)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(marked(), QStringLiteral("on^e\ntw|o"));
}

TEST_F(ColumnViewTest, InputMethodShowsThePreeditAndInsertsTheCommit) {
    show("ab|c");
    // Taken before the composition, so that the caret's shift across the composed letters can be
    // measured.
    const QRect caretBefore = view.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QInputMethodEvent composing(QStringLiteral("zhong"), {});
    QApplication::sendEvent(&view, &composing);
    EXPECT_EQ(view.text(), QStringLiteral("abc"));
    // The caret stands after the text being composed, where the candidates belong.
    EXPECT_GT(view.inputMethodQuery(Qt::ImCursorRectangle).toRect().left(),
              caretBefore.left() + 3 * view.fontMetrics().averageCharWidth());
    // The composed letters are not part of the column yet, so the input method is told the text
    // and the caret position as if they were not there.
    EXPECT_EQ(view.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("abc"));
    EXPECT_EQ(view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);

    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(&view, &committed);
    EXPECT_EQ(marked(), QStringLiteral("ab中|c"));

    // An input method may also replace text before the caret.
    QInputMethodEvent replacing;
    // The arguments mean: start one character before the caret and replace one. That is the 中 just
    // committed, so 文 takes its place and does not follow it.
    replacing.setCommitString(QStringLiteral("文"), -1, 1);
    QApplication::sendEvent(&view, &replacing);
    EXPECT_EQ(marked(), QStringLiteral("ab文|c"));

    const QRect caret = view.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(view.rect().contains(caret.center()));
    // The caret rectangle is in the view's own coordinates and the character's is in the
    // viewport's, so the latter is shifted before the two are compared, with two pixels allowed
    // for rounding.
    const QRect character = view.characterRect(2).translated(view.viewport()->pos());
    EXPECT_NEAR(caret.left(), character.right(), 2);
    EXPECT_EQ(view.inputMethodQuery(Qt::ImTextBeforeCursor).toString(), QStringLiteral("ab文"));
}

TEST_F(ColumnViewTest, TheCaretLeavingALongCompositionGivesBackTheRowsItTook) {
    show("ab|\ncd\nef");
    // The 2,000 composed letters wrap with the first line, which then takes more than ten rows
    // although its own text is two letters.
    QInputMethodEvent composing(QString(2000, u'p'), {});
    QApplication::sendEvent(&view, &composing);
    ASSERT_GT(view.rowCount(0), 10);
    wheelDown(3);
    ASSERT_GT(view.firstVisibleRow(), 0);
    // As an assistive tool may move it while the composition is still open.
    view.setCaretOffset(4);
    EXPECT_EQ(view.caretPosition(), (TextPosition{1, 1}));
    EXPECT_EQ(view.firstVisibleLine(), 0);
    EXPECT_EQ(view.firstVisibleRow(), 0);
    view.viewport()->repaint();
    EXPECT_FALSE(view.characterRect(0).isEmpty());
}

TEST_F(ColumnViewTest, TheScrollBarCountsTheRowsOfACompositionOnTheLastLines) {
    QString lines;
    for (int i = 0; i < 30; ++i) lines += QStringLiteral("line\n");
    show(lines + QStringLiteral("last|"));
    const int endBefore = view.verticalScrollBar()->maximum();
    QInputMethodEvent composing(QString(2000, u'p'), {});
    QApplication::sendEvent(&view, &composing);
    wheelDown(20);
    EXPECT_GT(view.verticalScrollBar()->maximum(), endBefore);
    // The end of the bar is the first line of the last screen. The composition lengthens the last
    // line, so that screen now starts at a later line, and the view must be able to get there.
    EXPECT_EQ(view.firstVisibleLine(), view.verticalScrollBar()->maximum());
    EXPECT_EQ(view.verticalScrollBar()->value(), view.firstVisibleLine());

    // An event with neither composed nor committed text ends the composition, and the rows it took
    // go away with it.
    QInputMethodEvent cancelled;
    QApplication::sendEvent(&view, &cancelled);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), endBefore);
    EXPECT_LE(view.firstVisibleLine(), endBefore);
    // The view stood within rows that are now gone, so the row it starts at has to be one its line
    // still has.
    EXPECT_LT(view.firstVisibleRow(), view.rowCount(view.firstVisibleLine()));
}

TEST_F(ColumnViewTest, PaintsTheSelectionInThePalettesColoursAtAnyPixelRatio) {
    show("a^bc|d");
    const QColor highlight(10, 200, 30);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Highlight, highlight);
    view.setPalette(palette);
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        // The image is sized in device pixels: at a ratio of 1.5 a viewport 100 wide needs 150.
        // Its ratio is set as well, so that painting goes on in logical coordinates.
        QImage image(view.viewport()->size() * ratio, QImage::Format_ARGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        view.viewport()->render(&image);
        // Highlighted pixels across the selected characters, and none beside them.
        auto highlightedIn = [&](QRect logical) {
            // characterRect() is in logical pixels, so the area is scaled before its pixels are
            // counted.
            const QRect device(logical.topLeft() * ratio, logical.size() * ratio);
            return PixelsOf(image, device, highlight);
        };
        const QRect selected = view.characterRect(1).united(view.characterRect(2));
        // More pixels than the selection is wide means that the colour fills more than a single
        // row of them.
        EXPECT_GT(highlightedIn(selected.adjusted(1, 1, -1, -1)), selected.width() * ratio);
        // Two pixels next to the selection are left out, since its edge may be rounded into the
        // neighbour at a fractional ratio.
        EXPECT_EQ(highlightedIn(view.characterRect(0).adjusted(0, 0, -2, 0)), 0);
        EXPECT_EQ(highlightedIn(view.characterRect(3).adjusted(2, 0, 0, 0)), 0);
    }
}

TEST_F(ColumnViewTest, TheSelectionOfAColumnWithoutTheFocusShowsInTheInactiveColours) {
    QWidget window;
    auto* column = new ColumnView(&window);
    auto* other = new ColumnView(&window);
    column->setGeometry(0, 0, 200, 100);
    other->setGeometry(0, 100, 200, 100);
    const QColor active(10, 200, 30);
    const QColor inactive(200, 30, 10);
    QPalette palette = column->palette();
    // The two groups get different colours, so the pixels tell which one the view painted with.
    palette.setColor(QPalette::Active, QPalette::Highlight, active);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, inactive);
    column->setPalette(palette);
    column->setText(QStringLiteral("selected"));
    column->selectAll();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto pixelsOf = [column](const QColor& colour) {
        // The rectangles are asked for anew on every call and cover all eight letters of
        // "selected".
        const QRect selected = column->characterRect(0).united(column->characterRect(7));
        return PixelsOf(column->viewport()->grab().toImage(), selected, colour);
    };
    column->setFocus();
    EXPECT_GT(pixelsOf(active), 0);
    EXPECT_EQ(pixelsOf(inactive), 0);
    // The window stays active; only the focus moves to the other column. The inactive colours must
    // therefore follow the focus and not just the window's state.
    other->setFocus();
    EXPECT_GT(pixelsOf(inactive), 0);
    EXPECT_EQ(pixelsOf(active), 0);
}

TEST_F(ColumnViewTest, TabMovesTheFocusOn) {
    QWidget window;
    auto* column = new ColumnView(&window);
    auto* next = new ColumnView(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    column->setFocus();
    QTest::keyClick(column, Qt::Key_Tab);
    // Tab goes to the widget created next, and the check after this makes sure that no tab
    // character was typed as well.
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_TRUE(column->text().isEmpty());
}

TEST_F(ColumnViewTest, ALongLineWrapsOverManyRowsAndTheWheelScrollsThroughIt) {
    view.clear();
    view.appendLines(
        std::make_shared<GivenLines>(std::vector<std::string>{std::string(5000, 'w'), "after"}));
    EXPECT_EQ(view.lineCount(), 2);
    EXPECT_GT(view.rowCount(0), 20);
    EXPECT_FALSE(view.horizontalScrollBar()->isEnabled());
    // The bar counts lines, and the last screen starts within the long one.
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);

    wheelDown(1);
    EXPECT_EQ(view.firstVisibleLine(), 0);
    // A notch moves by rows and not by lines, otherwise it would jump over all the rest of the
    // long line.
    EXPECT_EQ(view.firstVisibleRow(), QApplication::wheelScrollLines());

    // Home, End, Up and Down go by the rows the line wraps into.
    view.setCaretOffset(view.lineRangeAt(0).first + 200);
    // Brings the offset onto the screen first, as the rectangle of a hidden character is empty and
    // its top would mean nothing.
    view.ensureOffsetVisible(200);
    const int rowTop = view.characterRect(200).top();
    press({Press(Qt::Key_Home)});
    const qsizetype rowStart = view.caretOffset();
    EXPECT_GT(rowStart, 0);
    EXPECT_LE(rowStart, 200);
    EXPECT_EQ(view.characterRect(rowStart).top(), rowTop);
    press({Press(Qt::Key_End)});
    EXPECT_GT(view.caretOffset(), 200);
    // The offset at the end of a wrapped row is also that of the next row's first character, so
    // the character before the caret shows which row this is.
    EXPECT_EQ(view.characterRect(view.caretOffset() - 1).top(), rowTop);
    press({Press(Qt::Key_Home), Press(Qt::Key_Down)});
    // Down goes to the next row of the same line, not to the line "after".
    EXPECT_EQ(view.caretPosition().line, 0);
    EXPECT_GT(view.characterRect(view.caretOffset()).top(), rowTop);

    press({Press(Qt::CTRL | Qt::Key_End)});
    EXPECT_FALSE(view.characterRect(view.characterCount() - 1).isEmpty());
    // The first character has scrolled out of view and so has an empty rectangle, while the last
    // one is visible.
    EXPECT_TRUE(view.characterRect(0).isEmpty());
    press({Press(Qt::CTRL | Qt::Key_Home)});
    EXPECT_FALSE(view.characterRect(0).isEmpty());
}

TEST_F(ColumnViewTest, TheScrollBarCountsLinesAndItsEndShowsTheLastLine) {
    std::vector<std::string> lines(300, "short");
    // The last line but one wraps over more rows than the viewport shows, so the last screen has
    // to begin inside it.
    lines[298] = std::string(3000, 'w');
    view.clear();
    view.appendLines(std::make_shared<GivenLines>(lines));
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(120);
    EXPECT_EQ(view.firstVisibleLine(), 120);
    EXPECT_EQ(view.firstVisibleRow(), 0);
    bar->setValue(bar->maximum());
    EXPECT_EQ(view.firstVisibleLine(), 298);
    EXPECT_GT(view.firstVisibleRow(), 0);
    EXPECT_FALSE(view.characterRect(view.characterCount() - 1).isEmpty());
}

TEST_F(ColumnViewTest, ShorteningTheLineAtTheTopKeepsTheViewOnIt) {
    std::vector<std::string> lines(100, "short");
    lines.front() = std::string(5000, 'w');
    view.clear();
    view.appendLines(std::make_shared<GivenLines>(lines));
    wheelDown(3);
    ASSERT_EQ(view.firstVisibleLine(), 0);
    ASSERT_GT(view.firstVisibleRow(), 0);
    // Puts the caret on another line, so that the view's place has to be corrected by the edit
    // itself and not by following the caret.
    view.setSelection({1, 0}, {1, 0});
    // Leaves 10 of the 5,000 characters, one row, while the view had scrolled several rows into
    // them. Its first row must go back to 0.
    view.replaceRange(0, 4990, {});
    EXPECT_EQ(view.firstVisibleLine(), 0);
    EXPECT_EQ(view.firstVisibleRow(), 0);
    view.viewport()->repaint();
    EXPECT_EQ(view.lineRangeAt(0), (QPair<qsizetype, qsizetype>{0, 10}));
}

TEST_F(ColumnViewTest, OffsetsOfTheAccessibleTextMatchTheShownText) {
    show("alpha\n报告|\n\nomega");
    const QString shown = view.text();
    EXPECT_EQ(view.characterCount(), shown.size());
    // "alpha" and its break take offsets 0 to 5 and 报告 takes 6 and 7, so the caret stands on the
    // break at 8.
    EXPECT_EQ(view.caretOffset(), 8);
    EXPECT_EQ(view.textRange(3, 10), shown.mid(3, 7));
    struct Row {
        qsizetype offset;
        QPair<qsizetype, qsizetype> line;
    };
    // A range leaves out the line's break, yet an offset on the break belongs to the line it ends:
    // 5 gives 0 to 5. The empty line at 9 gives an empty range.
    for (const Row& row :
         std::vector<Row>{{0, {0, 5}}, {5, {0, 5}}, {7, {6, 8}}, {9, {9, 9}}, {12, {10, 15}}}) {
        EXPECT_EQ(view.lineRangeAt(row.offset), row.line) << row.offset;
    }
    // The first argument is the anchor and the second the caret, so this selects backwards. The
    // range still comes back in ascending order.
    view.setSelectionRange(10, 2);
    EXPECT_EQ(view.selectionRange(), (QPair<qsizetype, qsizetype>{2, 10}));
    EXPECT_EQ(view.caretOffset(), 2);
    EXPECT_EQ(view.offsetAt(view.characterRect(7).center()), 7);

    QSignalSpy edited(&view, &ColumnView::textEdited);
    // Replaces the characters from 1 up to 4, "lph". The signal reports the offset, the text
    // removed and the text inserted, which is enough to follow the change without rereading the
    // column.
    view.replaceRange(1, 4, QStringLiteral("L\nP"));
    EXPECT_EQ(view.text(), QStringLiteral("aL\nPa\n报告\n\nomega"));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][0].value<qsizetype>(), 1);
    EXPECT_EQ(edited[0][1].toString(), QStringLiteral("lph"));
    EXPECT_EQ(edited[0][2].toString(), QStringLiteral("L\nP"));
    view.undo();
    EXPECT_EQ(view.text(), shown);
    ASSERT_EQ(edited.count(), 2);
    const QString removed = edited[1][1].toString();
    const QString inserted = edited[1][2].toString();
    const qsizetype at = edited[1][0].value<qsizetype>();
    // Applies the undo's signal backwards: putting the removed text where the inserted one stands
    // must give the text from before the undo. This holds whichever span the view chose to report.
    EXPECT_EQ(QString(view.text()).replace(at, inserted.size(), removed),
              QStringLiteral("aL\nPa\n报告\n\nomega"));
}

TEST_F(ColumnViewTest, AMillionLineColumnListsEditsAndCopiesWhole) {
    constexpr std::size_t kLines = 1'000'000;
    view.clear();
    view.appendLines(std::make_shared<NumberedLines>(kLines));
    EXPECT_EQ(view.lineCount(), static_cast<qsizetype>(kLines));
    const auto first = view.lineRangeAt(0);
    EXPECT_EQ(view.textRange(first.first, first.second), QStringLiteral("/data/folder/line 1"));

    press({Press(Qt::CTRL | Qt::Key_End)});
    const auto last = view.lineRangeAt(view.caretOffset());
    EXPECT_EQ(view.textRange(last.first, last.second), QStringLiteral("/data/folder/line 1000000"));
    EXPECT_FALSE(view.characterRect(view.caretOffset() - 1).isEmpty());

    view.setSelection({500'000, 0}, {500'000, 0});
    press({Type("x")});
    // Reads from the start of the line to three characters behind the caret: the typed letter and
    // the first three of the path. The edit in the middle must land at the right offset among a
    // million lines.
    EXPECT_EQ(view.textRange(view.lineRangeAt(view.caretOffset()).first, view.caretOffset() + 3),
              QStringLiteral("x/da"));
    press({Press(Qt::CTRL | Qt::Key_Z)});
    EXPECT_EQ(view.lineCount(), static_cast<qsizetype>(kLines));

    view.copyAll();
    const QString copied = QApplication::clipboard()->text();
    // The copied text is as long as the column, so no break is added after the last line.
    EXPECT_EQ(copied.size(), view.characterCount());
    EXPECT_TRUE(copied.endsWith(QStringLiteral("\n/data/folder/line 1000000")));

    // Typing over all of it leaves one line, and undo brings every line back.
    press({Press(Qt::CTRL | Qt::Key_A), Type("y")});
    EXPECT_EQ(view.text(), QStringLiteral("y"));
    EXPECT_EQ(view.lineCount(), 1);
    press({Press(Qt::CTRL | Qt::Key_Z)});
    EXPECT_EQ(view.lineCount(), static_cast<qsizetype>(kLines));
    EXPECT_EQ(view.characterCount(), copied.size());
    // Undo brings back the selection along with the text, and the cut below relies on it to take
    // the whole column.
    EXPECT_EQ(view.selectedText().size(), copied.size());

    press({Press(Qt::CTRL | Qt::Key_X)});
    EXPECT_EQ(view.lineCount(), 0);
    EXPECT_EQ(QApplication::clipboard()->text(), copied);
}

}  // namespace

namespace {

// Wrapping off: a long line takes one row, and the horizontal bar moves the text sideways.
TEST_F(ColumnViewTest, WithoutWrappingALongLineTakesOneRowAndScrollsSideways) {
    // Width divided by the average character width gives the letters that fill the view once, so
    // this is about 20 views of text.
    const QString longLine(20 * view.width() / view.fontMetrics().averageCharWidth(), u'x');
    show(QStringLiteral("|") + longLine + QStringLiteral("\nshort"));
    ASSERT_TRUE(view.wrapsLines());
    EXPECT_GT(view.rowCount(0), 1);
    EXPECT_FALSE(view.horizontalScrollBar()->isEnabled());

    view.setWrapsLines(false);
    view.repaint();
    EXPECT_EQ(view.rowCount(0), 1);
    QScrollBar* bar = view.horizontalScrollBar();
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_GT(bar->maximum(), 10 * view.width());
    const int left = view.characterRect(1).left();
    bar->setValue(40);
    // The bar counts pixels, so a value of 40 shifts the text exactly 40 to the left.
    EXPECT_EQ(view.characterRect(1).left(), left - 40);
    // One pixel inside the left edge of character 1 must give offset 1 again, which shows that hit
    // testing takes the sideways shift into account.
    EXPECT_EQ(view.offsetAt({view.characterRect(1).left() + 1, view.characterRect(1).center().y()}),
              1);

    // The caret at the end of the long line brings the end into view.
    press({Press(Qt::Key_End)});
    EXPECT_GT(bar->value(), 10 * view.width());
    EXPECT_TRUE(view.viewport()->rect().contains(view.characterRect(longLine.size() - 1).center()));

    view.setWrapsLines(true);
    EXPECT_GT(view.rowCount(0), 1);
    EXPECT_FALSE(view.horizontalScrollBar()->isEnabled());
    // Turning wrapping off and on again changes neither the text nor the caret.
    EXPECT_EQ(marked(), longLine + QStringLiteral("|\nshort"));
}

// A line of 文件名=文件路径 whose name is Arabic: the = and the path stand to the right of the
// name, as typed, rather than the whole line being drawn from the right.
TEST_F(ColumnViewTest, ALineBeginningWithARightToLeftNameIsLaidOutLeftToRight) {
    const QString name = QStringLiteral("ملف");
    const QString line = name + QStringLiteral("=/tmp/") + name + QStringLiteral(".txt");
    // Both layouts are checked, since each has to set the line's direction from left to right.
    for (const bool wraps : {true, false}) {
        SCOPED_TRACE(wraps ? "wrapping" : "not wrapping");
        view.setWrapsLines(wraps);
        view.setText(line);
        const qsizetype equals = name.size();
        const int equalsLeft = view.characterRect(equals).left();
        // The letters of the name run from right to left among themselves, so its first letter
        // stands next to the equals sign. What is required is that none of them begins to the
        // right of the sign.
        for (qsizetype letter = 0; letter < name.size(); ++letter) {
            EXPECT_LE(view.characterRect(letter).left(), equalsLeft) << letter;
        }
        EXPECT_LT(view.characterRect(1).left(), equalsLeft);
        EXPECT_GT(view.characterRect(equals + 1).left(), equalsLeft);
        EXPECT_GT(view.characterRect(line.size() - 1).left(),
                  view.characterRect(equals + 1).left());
    }
}

TEST_F(ColumnViewTest, TheMenuAsksToSaveAndToTurnWrappingOff) {
    show("ab|c");
    QSignalSpy wrapping(&view, &ColumnView::wrappingAsked);
    QSignalSpy saving(&view, &ColumnView::saveAsked);
    QSignalSpy finding(&view, &ColumnView::findAsked);
    QSignalSpy savingAll(&view, &ColumnView::saveAllAsked);
    const auto trigger = [&](const QString& caption) {
        const std::unique_ptr<QMenu> menu(view.createContextMenu());
        for (QAction* action : menu->actions()) {
            if (action->text() != caption) continue;
            // Of the entries triggered here, wrapping alone carries a check mark, and it shows the
            // view's present state.
            EXPECT_EQ(action->isChecked(),
                      caption == QStringLiteral("自动换行") && view.wrapsLines());
            action->trigger();
            return;
        }
        ADD_FAILURE() << "no " << caption.toStdString();
    };
    trigger(QStringLiteral("自动换行"));
    ASSERT_EQ(wrapping.size(), 1);
    // The signal carries the wanted state. Wrapping is on, so the entry asks for it to be turned
    // off.
    EXPECT_FALSE(wrapping.at(0).at(0).toBool());
    trigger(QStringLiteral("保存为…"));
    EXPECT_EQ(saving.size(), 1);
    press({Press(Qt::CTRL | Qt::Key_S), Press(Qt::CTRL | Qt::Key_F)});
    EXPECT_EQ(saving.size(), 2);
    EXPECT_EQ(finding.size(), 1);
    trigger(QStringLiteral("全部保存为 CSV…"));
    press({Press(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    // One from the menu and one from the keys. The next check makes sure that Ctrl+Shift+S is not
    // also taken for Ctrl+S.
    EXPECT_EQ(savingAll.size(), 2);
    EXPECT_EQ(saving.size(), 2);
    EXPECT_EQ(view.text(), QStringLiteral("abc"));
}

}  // namespace
