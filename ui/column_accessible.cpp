#include "ui/column_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "column/text_boundaries.h"
#include "ui/column_model.h"
#include "ui/column_view.h"

namespace kobrana::ui {
namespace {

// A tool asking for the value of a column of a million lines must not make us build a hundred
// megabytes: beyond 1 MB of text it reads the text by ranges instead.
constexpr qsizetype kMaxWholeTextLength = 512 * 1024;

// Where the events go instead of Qt, when a test asked for them.
void (*divertedTo)(QAccessibleEvent*) = nullptr;

bool toolsListen() { return divertedTo != nullptr || QAccessible::isActive(); }

void tellTools(QAccessibleEvent* event) {
    if (divertedTo != nullptr)
        divertedTo(event);
    else
        QAccessible::updateAccessibility(event);
}

// Accessibility counts in int; a column longer than that is cut off at its end.
int toInt(qsizetype offset) { return int(std::min<qsizetype>(offset, INT_MAX)); }

// A piece of the text: a character, word, sentence or line.
struct Span {
    int start = 0;
    int end = 0;
    bool operator==(const Span&) const = default;
    bool isEmpty() const { return start == end; }
};

// What assistive tools see of a column view. Characters, words and sentences are found within
// the line that holds the offset, so no question costs more than reading one line. Characters
// and words are what the arrow keys step over, so a tool reads by the units the caret moves by.
class ColumnAccessible final : public QAccessibleWidget,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface {
  public:
    // Listens to the view only while a tool listens: Qt makes the interface of every shown view
    // even when no tool runs, and a view nobody listens to pays nothing for working out offsets
    // and what its edits removed.
    explicit ColumnAccessible(ColumnView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {
        LiveColumns().push_back(this);
        followTools();
    }

    ~ColumnAccessible() override { std::erase(LiveColumns(), this); }

    static std::vector<ColumnAccessible*>& LiveColumns() {
        static std::vector<ColumnAccessible*> columns;
        return columns;
    }

    // Listens to the view while tools listen, and not otherwise.
    void followTools() {
        if (!toolsListen()) return listener_.reset();
        if (listener_) return;
        listener_ = std::make_unique<QObject>();
        ColumnView* view = this->view();
        shownLength_ = view->characterCount();
        QObject::connect(
            view, &ColumnView::textEdited, listener_.get(),
            [this](qsizetype position, const QString& removed, const QString& inserted) {
                shownLength_ += inserted.size() - removed.size();
                announceEdit(position, removed, inserted);
            });
        QObject::connect(view, &ColumnView::textReset, listener_.get(),
                         [this] { announceReset(); });
        QObject::connect(view, &ColumnView::caretMoved, listener_.get(),
                         [this](qsizetype offset) { announceCaret(offset); });
        QObject::connect(view, &ColumnView::selectionChanged, listener_.get(),
                         [this] { announceSelection(); });
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The context menu, while it is open, is the column's child: Qt leaves popups out of the
    // application's children, and the menu, a window of its own, out of the column's, so a tool
    // walking the tree would find it nowhere.
    int childCount() const override {
        return QAccessibleWidget::childCount() + (openMenu() != nullptr ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override {
        if (QMenu* menu = openMenu(); menu != nullptr && index == QAccessibleWidget::childCount()) {
            return QAccessible::queryAccessibleInterface(menu);
        }
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (QMenu* menu = openMenu();
            menu != nullptr && child != nullptr && child->object() == menu) {
            return QAccessibleWidget::childCount();
        }
        return QAccessibleWidget::indexOfChild(child);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiLine = true;
        state.editable = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text type) const override {
        if (type != QAccessible::Value) return QAccessibleWidget::text(type);
        return view()->characterCount() <= kMaxWholeTextLength ? view()->text() : QString();
    }

    void setText(QAccessible::Text type, const QString& text) override {
        if (type == QAccessible::Value)
            view()->setText(text);
        else
            QAccessibleWidget::setText(type, text);
    }

    // A column has one selection at most.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        const auto [start, end] = view()->selectionRange();
        if (selectionIndex != 0 || start == end) return;
        *startOffset = toInt(start);
        *endOffset = toInt(end);
    }

    int selectionCount() const override {
        const auto [start, end] = view()->selectionRange();
        return start == end ? 0 : 1;
    }

    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }

    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) view()->setCaretOffset(view()->caretOffset());
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) view()->setSelectionRange(startOffset, endOffset);
    }

    int cursorPosition() const override { return toInt(view()->caretOffset()); }

    void setCursorPosition(int position) override { view()->setCaretOffset(position); }

    QString text(int startOffset, int endOffset) const override {
        const auto [start, end] = std::minmax(startOffset, endOffset);
        return view()->textRange(start, end);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override {
        const std::optional<Span> at = spanAt(offset, type);
        return handOut(at ? spanBefore(*at, type) : std::nullopt, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override {
        const std::optional<Span> at = spanAt(offset, type);
        return handOut(at ? spanAfter(*at, type) : std::nullopt, startOffset, endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override {
        return handOut(spanAt(offset, type), startOffset, endOffset);
    }

    int characterCount() const override { return toInt(view()->characterCount()); }

    QRect characterRect(int offset) const override {
        const QRect box = view()->characterRect(offset);
        if (box.isNull()) return {};
        return box.translated(view()->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    int offsetAtPoint(const QPoint& point) const override {
        const QPoint inViewport = view()->viewport()->mapFromGlobal(point);
        if (!view()->viewport()->rect().contains(inViewport)) return -1;
        return toInt(view()->offsetAt(inViewport));
    }

    void scrollToSubstring(int startIndex, int endIndex) override {
        // The start is brought on screen last, so that it shows when the whole does not fit.
        view()->ensureOffsetVisible(endIndex);
        view()->ensureOffsetVisible(startIndex);
    }

    // The column is in one font and colour throughout: one run without attributes of its own.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        const bool inText = offset >= 0 && offset <= characterCount();
        *startOffset = inText ? 0 : -1;
        *endOffset = inText ? characterCount() : -1;
        return {};
    }

    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }

    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }

    void replaceText(int startOffset, int endOffset, const QString& text) override {
        const auto [start, end] = std::minmax(startOffset, endOffset);
        view()->replaceRange(start, end, text);
    }

  private:
    ColumnView* view() const { return static_cast<ColumnView*>(widget()); }
    QMenu* openMenu() const { return view()->openContextMenu(); }

    void announceEdit(qsizetype position, const QString& removed, const QString& inserted) {
        if (removed.isEmpty() && inserted.isEmpty()) return;
        tellTools(editEvent(toInt(position), removed, inserted).get());
    }

    // As a plain text editor given a new text: the old text went as blanks of its length, and
    // the new one came. A text too long for one message is left out, as from the value.
    void announceReset() {
        const qsizetype oldLength = std::exchange(shownLength_, view()->characterCount());
        const QString removed(oldLength <= kMaxWholeTextLength ? oldLength : 0, QLatin1Char(' '));
        QAccessibleTextUpdateEvent event(view(), 0, removed, text(QAccessible::Value));
        tellTools(&event);
    }

    void announceCaret(qsizetype offset) {
        QAccessibleTextCursorEvent event(view(), toInt(offset));
        tellTools(&event);
    }

    void announceSelection() {
        const auto [start, end] = view()->selectionRange();
        QAccessibleTextSelectionEvent event(view(), toInt(start), toInt(end));
        event.setCursorPosition(cursorPosition());
        tellTools(&event);
    }

    std::unique_ptr<QAccessibleEvent> editEvent(int position, const QString& removed,
                                                const QString& inserted) const {
        if (removed.isEmpty())
            return std::make_unique<QAccessibleTextInsertEvent>(view(), position, inserted);
        if (inserted.isEmpty())
            return std::make_unique<QAccessibleTextRemoveEvent>(view(), position, removed);
        return std::make_unique<QAccessibleTextUpdateEvent>(view(), position, removed, inserted);
    }

    QString handOut(std::optional<Span> span, int* startOffset, int* endOffset) const {
        *startOffset = span ? span->start : -1;
        *endOffset = span ? span->end : -1;
        return span ? view()->textRange(span->start, span->end) : QString();
    }

    std::optional<Span> spanAt(int offset, QAccessible::TextBoundaryType type) const {
        if (offset < 0 || offset > characterCount()) return std::nullopt;
        switch (type) {
            case QAccessible::CharBoundary:
                return stepAt(offset, column::TextStep::Character);
            case QAccessible::WordBoundary:
                return stepAt(offset, column::TextStep::Word);
            case QAccessible::SentenceBoundary:
                return sentenceAt(offset);
            case QAccessible::LineBoundary:
            case QAccessible::ParagraphBoundary:
                return lineAt(offset);
            case QAccessible::NoBoundary:
                break;
        }
        if (characterCount() > kMaxWholeTextLength) return std::nullopt;
        return Span{0, characterCount()};
    }

    // The nearest span ending before `at` starts. Empty words and sentences (blank lines) are
    // stepped over; an empty line is still a line.
    std::optional<Span> spanBefore(Span at, QAccessible::TextBoundaryType type) const {
        for (int offset = at.start - 1; offset >= 0; --offset) {
            const Span span = *spanAt(offset, type);
            if (span != at && span.end <= at.start && (!span.isEmpty() || countsEmpty(type)))
                return span;
        }
        return std::nullopt;
    }

    std::optional<Span> spanAfter(Span at, QAccessible::TextBoundaryType type) const {
        for (int offset = at.end; offset <= characterCount(); ++offset) {
            const Span span = *spanAt(offset, type);
            if (span != at && span.start >= at.end && (!span.isEmpty() || countsEmpty(type)))
                return span;
        }
        return std::nullopt;
    }

    static bool countsEmpty(QAccessible::TextBoundaryType type) {
        return type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary;
    }

    Span lineAt(int offset) const {
        const auto [start, end] = view()->lineRangeAt(offset);
        return {toInt(start), toInt(end)};
    }

    // The piece of its line that one step of the caret goes over from where `offset` stands in
    // it to the next stop: a whole character, or a word with the blanks after it. The caret
    // steps over a line's end alone, so there the piece is the line's '\n'.
    Span stepAt(int offset, column::TextStep step) const {
        const Span line = lineAt(offset);
        if (offset == line.end) return {offset, offset == characterCount() ? offset : offset + 1};
        const QString text = view()->textRange(line.start, line.end);
        const std::u16string_view units = ToUtf16(text);
        const std::size_t end = column::StepForward(units, std::size_t(offset - line.start), step);
        return {line.start + int(column::StepBack(units, end, step)), line.start + int(end)};
    }

    // Sentences as a plain text editor finds them: a one-line document holds the line for the
    // text cursor's own rules.
    Span sentenceAt(int offset) const {
        const Span line = lineAt(offset);
        QTextDocument document(view()->textRange(line.start, line.end));
        QTextCursor cursor(&document);
        cursor.setPosition(offset - line.start);
        const QPair<int, int> span =
            QAccessible::qAccessibleTextBoundaryHelper(cursor, QAccessible::SentenceBoundary);
        return {line.start + span.first, line.start + span.second};
    }

    // The view's signals reach this only while it lives; it lives while tools listen.
    std::unique_ptr<QObject> listener_;
    // The length of the text as tools were last told of it, while they listen.
    qsizetype shownLength_ = 0;
};

// Tools may come and go while the program runs.
struct ToolsFollower final : QAccessible::ActivationObserver {
    void accessibilityActiveChanged(bool) override { FollowTools(); }
    static void FollowTools() {
        for (ColumnAccessible* column : ColumnAccessible::LiveColumns()) column->followTools();
    }
};

QAccessibleInterface* accessibleColumn(const QString&, QObject* object) {
    auto* view = qobject_cast<ColumnView*>(object);
    return view ? new ColumnAccessible(view) : nullptr;
}

}  // namespace

void installColumnAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleColumn);
        static ToolsFollower follower;
        QAccessible::installActivationObserver(&follower);
        return true;
    }();
    Q_UNUSED(installed);
}

void divertColumnAccessibilityEvents(void (*receiver)(QAccessibleEvent* event)) {
    divertedTo = receiver;
    ToolsFollower::FollowTools();
}

}  // namespace kobrana::ui
