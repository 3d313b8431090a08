#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

#include "listing/column_buffer.h"

class QPlainTextEdit;
class QWidget;

namespace kobrana::ui {

/// One of the window's three text columns. Lines appended here are collected and handed to the
/// widget in one call, because a text widget that takes one line at a time is far too slow for
/// a large listing. Only this class knows which widget shows the text.
class TextColumn : public QObject {
    Q_OBJECT

  public:
    /// Creates the column's widget in `parent`, named `name`; the column lives as long as it.
    TextColumn(const QString& name, QWidget* parent);

    /// The widget that shows the column, to place it in the window.
    QWidget* widget() const;

    void clear();
    void reserve(std::size_t bytes) { pending_.reserve(bytes); }
    void append(std::string_view line) { pending_.append(line); }
    /// Shows the lines appended since the last call, after what the column already shows.
    void showPendingLines();
    /// Lines the column shows: 0 when it is empty.
    std::size_t lineCount() const;
    QString text() const;

  private:
    QPlainTextEdit* edit_;
    ColumnBuffer pending_;
};

}  // namespace kobrana::ui
