#pragma once

#include <array>

namespace kobrana::ui {

class ColumnView;
class FindBar;

/// Lets the columns' own commands act on the window: 保存为… asks for a file and saves the
/// column there, Ctrl+F opens `findBar` on the column, and 自动换行 in any column turns wrapping
/// on or off in all of them together.
void ConnectColumnCommands(const std::array<ColumnView*, 3>& columns, FindBar& findBar);

}  // namespace kobrana::ui
