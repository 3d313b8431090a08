#pragma once

#include <QFont>
#include <QList>
#include <QPainter>
#include <QString>
#include <QTextLayout>
#include <memory>

#include "column/line_shaper.h"

namespace kobrana::ui {

/// Text laid out left to right, whatever its first letters' script, so that a path that starts
/// with a right-to-left name keeps its separators and the `=` where they are typed.
QTextOption LeftToRightOption(QTextOption::WrapMode wrap);

/// A piece of a column's line shaped by QTextLayout on one row.
class QtShapedRun final : public column::ShapedRun {
  public:
    QtShapedRun(const QString& text, const QFont& font);

    double xOf(column::TextIndex column) const override;
    column::TextIndex columnAt(double x) const override;
    double width() const override;
    /// Draws the run with its left edge at `origin`, the ranges of `formats` drawn as they say.
    void draw(QPainter& painter, QPointF origin, const QList<QTextLayout::FormatRange>& formats,
              const QRectF& clip) const;

  private:
    QTextLayout layout_;
};

/// The column's lines shaped in a font, as QTextLayout breaks and places them.
class QtLineShaper final : public column::LineShaper {
  public:
    explicit QtLineShaper(const QFont& font) { useFont(font); }
    /// Shapes in `font` from now on; the rows' height is measured once, as every step asks it.
    void useFont(const QFont& font);

    std::vector<column::TextIndex> rowStarts(std::u16string_view text, double width) const override;
    std::unique_ptr<column::ShapedRun> shape(std::u16string_view text) const override;
    double rowHeight() const override;

  private:
    QFont font_;
    double rowHeight_ = 1;
};

}  // namespace kobrana::ui
