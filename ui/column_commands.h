#pragma once

#include <array>

namespace kobrana::column {
struct ListedPaths;
}

namespace kobrana::ui {

class FindBar;
class TextColumn;

/// Lets the columns' own commands act on the window: Ctrl+F opens `findBar` on the column,
/// 自动换行 in any column turns wrapping on or off in all of them together, and 全部保存为 CSV…
/// saves all three, their paths read as `listed` says when it is asked.
void ConnectColumnCommands(const std::array<TextColumn*, 3>& columns, FindBar& findBar,
                           const column::ListedPaths& listed);

}  // namespace kobrana::ui
