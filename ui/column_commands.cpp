/*
 * Joins each column's requests to actions wider than the column: a find request opens the one
 * shared bar on the asking column's view, and a wrapping request goes to all three columns.
 */
#include "ui/column_commands.h"

#include "ui/find_bar.h"
#include "ui/text_column.h"

namespace kobrana::ui {

void ConnectColumnCommands(const std::array<TextColumn*, 3>& columns, FindBar& findBar) {
    for (TextColumn* column : columns) {
        QObject::connect(column, &TextColumn::findAsked, &findBar,
                         [column, &findBar] { findBar.openFor(column->view()); });
        // The array is captured by value, since the caller's own may be gone when the signal
        // fires.
        QObject::connect(column, &TextColumn::wrappingAsked, column, [columns](bool wraps) {
            for (TextColumn* each : columns) each->setWrapsLines(wraps);
        });
    }
}

}  // namespace kobrana::ui
