// The context menu every window builds from the model.
#include "column/column_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/column/line_sources.h"

namespace {

using namespace kobrana::column;
using kobrana::column::testing::GivenLines;

// Separators have an empty caption and are skipped. The rest keep their menu order, so comparing
// the result also checks the order. Captions become UTF-8 to match the plain string literals in
// the rows.
std::vector<std::string> Enabled(const std::vector<MenuEntry>& menu) {
    std::vector<std::string> enabled;
    for (const MenuEntry& entry : menu) {
        if (!entry.caption.empty() && entry.enabled) enabled.push_back(Utf8Of(entry.caption));
    }
    return enabled;
}

TEST(ColumnMenu, OffersWhatCanActInTheColumnsState) {
    struct Row {
        const char* name;
        std::vector<std::string> lines;
        CaretPlace place;
        bool edited;
        bool clipboardHasText;
        std::vector<std::string> enabled;
    };
    // Between "some selected" and "all selected" the one difference is 全选, which drops out once
    // the selection covers the whole text. The save and wrapping entries stay enabled even for an
    // empty column.
    const std::vector<Row> rows = {
        {"empty", {}, {}, false, false, {"保存为…", "全部保存为 CSV…", "自动换行"}},
        {"empty, text to paste",
         {},
         {},
         false,
         true,
         {"粘贴", "保存为…", "全部保存为 CSV…", "自动换行"}},
        {"caret only",
         {"abc"},
         {{0, 2}, {0, 2}},
         false,
         false,
         {"全选", "复制全部", "保存为…", "全部保存为 CSV…", "自动换行"}},
        {"some selected",
         {"abc"},
         {{0, 1}, {0, 3}},
         false,
         false,
         {"剪切", "复制", "删除", "全选", "复制全部", "保存为…", "全部保存为 CSV…", "自动换行"}},
        {"all selected",
         {"abc"},
         {{0, 0}, {0, 3}},
         false,
         false,
         {"剪切", "复制", "删除", "复制全部", "保存为…", "全部保存为 CSV…", "自动换行"}},
        {"edited",
         {"abc"},
         {{0, 2}, {0, 2}},
         true,
         false,
         {"撤销", "全选", "复制全部", "保存为…", "全部保存为 CSV…", "自动换行"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ColumnEditor editor;
        // The empty rows get no source at all, so they test the editor as it is constructed.
        if (!row.lines.empty()) editor.appendSource(std::make_shared<GivenLines>(row.lines));
        // One unit is typed and one removed, so the line is three units long again and the row's
        // caret at column 2 still fits, while there is now something to undo.
        if (row.edited) {
            editor.insertTyped(u"d");
            editor.replace({0, 0}, {0, 1}, u"", ColumnEditor::EditKind::Deleting);
        }
        // This comes after the edits because typing moves the caret, and the menu must see the
        // row's own selection.
        editor.setSelection(row.place.anchor, row.place.caret);
        EXPECT_EQ(Enabled(ContextMenu(editor, row.clipboardHasText, true)), row.enabled);
    }
}

TEST(ColumnMenu, ShowsTheKeysOfTheTableAndWhetherLinesWrap) {
    ColumnEditor editor;
    editor.appendSource(std::make_shared<GivenLines>(std::vector<std::string>{"a"}));
    // The captions must be the same for both values; wrapping shows in the checked mark alone.
    for (const bool wraps : {true, false}) {
        const std::vector<MenuEntry> menu = ContextMenu(editor, false, wraps);
        std::vector<std::string> captions;
        for (const MenuEntry& entry : menu) {
            captions.push_back(entry.caption.empty() ? "-" : Utf8Of(entry.caption));
            // The checks in these branches run when their entry is found. A missing entry is
            // caught by the caption list after the loop.
            if (entry.command == ColumnCommand::ToggleWrapping) {
                EXPECT_EQ(entry.checked, wraps);
            }
            if (entry.command == ColumnCommand::Undo) {
                EXPECT_EQ(entry.shortcut, (KeyChord{Key::Z, kControl}));
            }
            if (entry.command == ColumnCommand::DeleteForward) {
                EXPECT_EQ(entry.shortcut, (KeyChord{Key::Delete, kNoModifier}));
            }
            if (entry.command == ColumnCommand::CopyAll) {
                // CopyAll has no chord in the key table, so its shortcut stays empty.
                EXPECT_FALSE(entry.shortcut);
            }
        }
        EXPECT_EQ(captions, (std::vector<std::string>{"撤销", "重做", "-", "剪切", "复制", "粘贴",
                                                      "删除", "-", "全选", "复制全部", "-",
                                                      "保存为…", "全部保存为 CSV…", "自动换行"}));
    }
}

}  // namespace
