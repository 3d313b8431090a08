#include "ui/text_column.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace kobrana::ui {

TextColumn::TextColumn(const QString& name, QWidget* parent)
    : QObject(nullptr), edit_(new QPlainTextEdit(parent)) {
    setParent(edit_);
    setObjectName(name + QStringLiteral("Column"));
    edit_->setObjectName(name);
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Paths have no blanks to break at, so a long one breaks wherever it meets the edge.
    edit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Always shown, so that filling the column never triggers a second layout when a bar appears.
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control, as in the other fields of the window.
    edit_->setTabChangesFocus(true);
}

QWidget* TextColumn::widget() const { return edit_; }

void TextColumn::clear() { edit_->clear(); }

void TextColumn::appendLines(std::shared_ptr<const LineSource> lines) {
    if (lines->lineCount() == 0) return;
    std::string utf8;
    lines->appendLines(0, lines->lineCount(), utf8);
    utf8.pop_back();
    QString text = QString::fromStdString(utf8);
    if (edit_->document()->isEmpty()) {
        edit_->setPlainText(text);
    } else {
        edit_->appendPlainText(text);
    }
}

std::size_t TextColumn::lineCount() const {
    // An empty document still holds one (empty) block.
    const QTextDocument* document = edit_->document();
    return document->isEmpty() ? 0 : static_cast<std::size_t>(document->blockCount());
}

QString TextColumn::text() const { return edit_->toPlainText(); }

}  // namespace kobrana::ui
