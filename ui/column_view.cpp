#include "ui/column_view.h"

namespace kobrana::ui {

ColumnView::ColumnView(QWidget* parent) : QAbstractScrollArea(parent) {}

ColumnView::~ColumnView() = default;

void ColumnView::clear() {}

void ColumnView::appendLines(std::shared_ptr<const LineSource>) {}

qsizetype ColumnView::lineCount() const { return 0; }

QString ColumnView::text() const { return {}; }

qsizetype ColumnView::characterCount() const { return 0; }

QString ColumnView::textRange(qsizetype, qsizetype) const { return {}; }

qsizetype ColumnView::caretOffset() const { return 0; }

void ColumnView::setCaretOffset(qsizetype) {}

QPair<qsizetype, qsizetype> ColumnView::selectionRange() const { return {0, 0}; }

void ColumnView::setSelectionRange(qsizetype, qsizetype) {}

QPair<qsizetype, qsizetype> ColumnView::lineRangeAt(qsizetype) const { return {0, 0}; }

QRect ColumnView::characterRect(qsizetype) const { return {}; }

qsizetype ColumnView::offsetAt(const QPoint&) const { return 0; }

void ColumnView::ensureOffsetVisible(qsizetype) {}

void ColumnView::replaceRange(qsizetype, qsizetype, const QString&) {}

}  // namespace kobrana::ui
