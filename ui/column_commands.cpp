#include "ui/column_commands.h"

#include "column/csv_table.h"
#include "ui/column_saver.h"
#include "ui/column_view.h"
#include "ui/find_bar.h"
#include "ui/text_column.h"

namespace kobrana::ui {

void ConnectColumnCommands(const std::array<TextColumn*, 3>& columns, FindBar& findBar,
                           const column::ListedPaths& listed) {
    for (TextColumn* column : columns) {
        QObject::connect(column, &TextColumn::findAsked, &findBar,
                         [column, &findBar] { findBar.openFor(column->view()); });
        QObject::connect(column, &TextColumn::wrappingAsked, column, [columns](bool wraps) {
            for (TextColumn* each : columns) each->setWrapsLines(wraps);
        });
        QObject::connect(column, &TextColumn::saveAllAsked, column, [columns, column, &listed] {
            SaveListingAsCsv({.names = columns[0]->view()->content(),
                              .paths = columns[1]->view()->content(),
                              .map = columns[2]->view()->content()},
                             listed, column->view()->window());
        });
    }
}

}  // namespace kobrana::ui
