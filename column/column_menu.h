#pragma once

#include <optional>
#include <string>
#include <vector>

#include "column/column_editor.h"
#include "column/column_keys.h"

namespace kobrana::column {

/// An entry of a column's context menu: the same entries, in the same order and the window's
/// language, in every window. A view builds its native menu from them, writes each shortcut
/// in its platform's words, and runs the command of the entry chosen.
struct MenuEntry {
    /// Empty for a separator.
    std::u16string caption;
    ColumnCommand command = ColumnCommand::None;
    bool enabled = true;
    /// Whether the entry is on, for one that is turned on and off.
    std::optional<bool> checked;
    std::optional<KeyChord> shortcut;
};

/// The context menu of a column in the state `editor` is in; only the view knows whether the
/// clipboard holds text (it should tell by the formats offered, not by fetching the text) and
/// whether lines wrap.
std::vector<MenuEntry> ContextMenu(const ColumnEditor& editor, bool clipboardHasText,
                                   bool wrapsLines);

}  // namespace kobrana::column
