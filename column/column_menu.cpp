/*
 * Builds a column's context menu afresh from the editor's present state and two flags given by the
 * view, and keeps nothing between calls. Commands that do not apply are listed as disabled, except
 * copying the whole text, which is left out when there is none.
 */
#include "column/column_menu.h"

#include <utility>

namespace kobrana::column {

namespace {

MenuEntry Entry(std::u16string caption, ColumnCommand command, bool enabled) {
    // `checked` stays empty here, which marks an entry that is not turned on and off.
    return {std::move(caption), command, enabled, std::nullopt, KeyFor(command)};
}

}  // namespace

std::vector<MenuEntry> ContextMenu(const ColumnEditor& editor, bool clipboardHasText,
                                   bool wrapsLines) {
    const ColumnText& text = editor.text();
    const bool selected = editor.hasSelection();
    const bool allSelected =
        editor.selectionStart() == TextPosition{} && editor.selectionEnd() == text.end();
    std::vector<MenuEntry> menu = {
        Entry(u"撤销", ColumnCommand::Undo, editor.canUndo()),
        Entry(u"重做", ColumnCommand::Redo, editor.canRedo()),
        {},
        Entry(u"剪切", ColumnCommand::Cut, selected),
        Entry(u"复制", ColumnCommand::Copy, selected),
        Entry(u"粘贴", ColumnCommand::Paste, clipboardHasText),
        // With a selection, Delete takes it away.
        Entry(u"删除", ColumnCommand::DeleteForward, selected),
        {},
        Entry(u"全选", ColumnCommand::SelectAll, !text.isEmpty() && !allSelected),
    };
    if (!text.isEmpty()) menu.push_back(Entry(u"复制全部", ColumnCommand::CopyAll, true));
    // What the column asks of the window rather than does itself: saving, and how all wrap.
    menu.push_back({});
    menu.push_back(Entry(u"保存为…", ColumnCommand::Save, true));
    menu.push_back(Entry(u"全部保存为 CSV…", ColumnCommand::SaveAll, true));
    MenuEntry wrapping = Entry(u"自动换行", ColumnCommand::ToggleWrapping, true);
    // Set even when false: a value, whichever it is, is what makes this an entry with an on and an
    // off state.
    wrapping.checked = wrapsLines;
    menu.push_back(std::move(wrapping));
    return menu;
}

}  // namespace kobrana::column
