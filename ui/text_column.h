#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <memory>

#include "listing/command/line_source.h"

class QWidget;

namespace kobrana::ui {

class ColumnView;

/// One of the window's three text columns, showing the lines of a line source. Only this class
/// knows which widget shows the text.
class TextColumn : public QObject {
    Q_OBJECT

  public:
    /// Creates the column's widget in `parent`, named `name`; the column lives as long as it.
    TextColumn(const QString& name, QWidget* parent);

    /// The widget that shows the column, to place it in the window.
    QWidget* widget() const;
    /// The same as the editor it is, for the find bar.
    ColumnView* view() const { return view_; }

    /// Empties the column; the memory of what it showed goes back to the system.
    void clear();
    /// Shows the lines of `lines` after what the column already shows, without copying them.
    void appendLines(std::shared_ptr<const LineSource> lines);
    /// Lines the column shows after the user's edits: 0 when it is empty.
    std::size_t lineCount() const;
    QString text() const;

    /// The column's heading, which also names it to screen readers and its saved file.
    QString heading() const;
    void setHeading(const QString& heading);
    /// Asks for a file and writes the column's text there, as it shows, edits included.
    void saveAs();
    void setWrapsLines(bool wraps);

  signals:
    /// The user asked for a command of the window in this column.
    void findAsked();
    void saveAllAsked();
    void wrappingAsked(bool wraps);

  private:
    ColumnView* view_;
};

}  // namespace kobrana::ui
