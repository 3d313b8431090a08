/*
 * Connects the request signals of three column views to what answers them: the save functions, the
 * find bar, or the wrapping of all three views.
 */
#include "ui/column_commands.h"

#include "column/csv_table.h"
#include "ui/column_saver.h"
#include "ui/column_view.h"
#include "ui/find_bar.h"

namespace kobrana::ui {

void ConnectColumnCommands(const std::array<ColumnView*, 3>& columns, FindBar& findBar,
                           const column::ListedPaths& listed) {
    for (ColumnView* column : columns) {
        QObject::connect(column, &ColumnView::saveAsked, column, [column] {
            SaveColumnAs(column->content(), column->accessibleName(), column->window());
        });
        // The find bar is the context object, so the connection ends with it and its captured
        // reference is not used afterwards.
        QObject::connect(column, &ColumnView::findAsked, &findBar,
                         [column, &findBar] { findBar.openFor(column); });
        QObject::connect(column, &ColumnView::wrappingAsked, column, [columns](bool wraps) {
            for (ColumnView* each : columns) each->setWrapsLines(wraps);
        });
        // `listed` is captured by reference, so it must outlive these connections, whereas the
        // array of pointers is copied.
        QObject::connect(column, &ColumnView::saveAllAsked, column, [columns, column, &listed] {
            SaveListingAsCsv({.names = columns[0]->content(),
                              .paths = columns[1]->content(),
                              .map = columns[2]->content()},
                             listed, column->window());
        });
    }
}

}  // namespace kobrana::ui
