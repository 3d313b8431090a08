#pragma once

#include <array>

namespace kobrana::column {
struct ListedPaths;
}

namespace kobrana::ui {

class ColumnView;
class FindBar;

/// Lets the columns' own commands act on the window: 保存为… asks for a file and saves the
/// column there, Ctrl+F opens `findBar` on the column, 自动换行 in any column turns wrapping on
/// or off in all of them together, and 全部保存为 CSV… saves all three, their paths read as
/// `listed` says when it is asked.
void ConnectColumnCommands(const std::array<ColumnView*, 3>& columns, FindBar& findBar,
                           const column::ListedPaths& listed);

}  // namespace kobrana::ui
