/*
 * Lays text out with QTextLayout in one font, in two ways. rowStarts breaks a line at a width and
 * reports only where its rows begin, while shape puts a piece on a single unbroken row that
 * answers position queries and draws itself. Both take direction and alignment from
 * LeftToRightOption.
 */
#include "ui/qt_line_shaper.h"

#include <QFontMetrics>

#include "ui/column_model.h"

namespace kobrana::ui {

QTextOption LeftToRightOption(QTextOption::WrapMode wrap) {
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(wrap);
    return option;
}

QtShapedRun::QtShapedRun(const QString& text, const QFont& font) : layout_(text, font) {
    layout_.setTextOption(LeftToRightOption(QTextOption::NoWrap));
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    QTextLine row = layout_.createLine();
    if (row.isValid()) {
        // Rows are spaced with the font's leading, as in Qt's plain text editor.
        row.setLeadingIncluded(true);
        row.setPosition({0, 0});
    }
    layout_.endLayout();
}

double QtShapedRun::xOf(column::TextIndex column) const {
    return layout_.lineAt(0).cursorToX(static_cast<int>(column));
}

column::TextIndex QtShapedRun::columnAt(double x) const { return layout_.lineAt(0).xToCursor(x); }

double QtShapedRun::width() const { return layout_.lineAt(0).naturalTextWidth(); }

void QtShapedRun::draw(QPainter& painter, QPointF origin,
                       const QList<QTextLayout::FormatRange>& formats, const QRectF& clip) const {
    layout_.draw(&painter, origin, formats, clip);
}

std::vector<column::TextIndex> QtLineShaper::rowStarts(std::u16string_view text,
                                                       double width) const {
    QTextLayout layout(ToQString(text), font_);
    // Paths have no blanks to break at, so a long one breaks wherever it meets the edge.
    layout.setTextOption(LeftToRightOption(QTextOption::WrapAtWordBoundaryOrAnywhere));
    std::vector<column::TextIndex> starts;
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        // The width decides how much text the row takes, so it is set before the next row is
        // created. If 4 of 10 characters fit on a row, the starts are 0, 4 and 8.
        row.setLineWidth(width);
        starts.push_back(row.textStart());
    }
    layout.endLayout();
    // A line has at least one row, starting at 0, even when the layout yields none.
    if (starts.empty()) starts.push_back(0);
    return starts;
}

std::unique_ptr<column::ShapedRun> QtLineShaper::shape(std::u16string_view text) const {
    return std::make_unique<QtShapedRun>(ToQString(text), font_);
}

void QtLineShaper::useFont(const QFont& font) {
    font_ = font;
    // lineSpacing counts the font's leading, as the shaped rows do.
    rowHeight_ = QFontMetrics(font).lineSpacing();
}

double QtLineShaper::rowHeight() const { return rowHeight_; }

}  // namespace kobrana::ui
