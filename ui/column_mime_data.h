#pragma once

#include <QByteArray>
#include <QMimeData>
#include <optional>

#include "ui/column_model.h"

namespace kobrana::ui {

/// A stretch of a column's text for the primary selection, which changes with every move of a
/// drag: its text is made only when another program asks for it, from a copy of the column's
/// text as it was when selected.
class ColumnMimeData final : public QMimeData {
    Q_OBJECT

  public:
    ColumnMimeData(ColumnText text, TextPosition from, TextPosition to);

    /// Makes the text now and lets go of the column's lines, so that a new listing can free
    /// the old one while its selection is still offered.
    void detach();

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

  protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

  private:
    const QByteArray& utf8() const;

    ColumnText text_;
    TextPosition from_;
    TextPosition to_;
    mutable std::optional<QByteArray> utf8_;
};

/// The clipboard's format for plain text, given as UTF-8.
QString PlainTextFormat();

}  // namespace kobrana::ui
