#pragma once

#include <array>

namespace kobrana::ui {

class FindBar;
class TextColumn;

/// Lets the columns' own commands act on the window: Ctrl+F opens `findBar` on the column, and
/// 自动换行 in any column turns wrapping on or off in all of them together.
void ConnectColumnCommands(const std::array<TextColumn*, 3>& columns, FindBar& findBar);

}  // namespace kobrana::ui
