#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <memory>

#include "listing/line_source.h"

class QPlainTextEdit;
class QWidget;

namespace kobrana::ui {

/// One of the window's three text columns, showing the lines of a line source. Only this class
/// knows which widget shows the text.
class TextColumn : public QObject {
    Q_OBJECT

  public:
    /// Creates the column's widget in `parent`, named `name`; the column lives as long as it.
    TextColumn(const QString& name, QWidget* parent);

    /// The widget that shows the column, to place it in the window.
    QWidget* widget() const;

    void clear();
    /// Shows the lines of `lines` after what the column already shows.
    void appendLines(std::shared_ptr<const LineSource> lines);
    /// Lines the column shows: 0 when it is empty.
    std::size_t lineCount() const;
    QString text() const;

  private:
    QPlainTextEdit* edit_;
};

}  // namespace kobrana::ui
