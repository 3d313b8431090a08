/*
 * Checks the save dialog's texts and the order of steps in SaveAs. SaveAs gets three callbacks, to
 * ask for a path, to write and to tell of a failure, and Window records each call as a line of
 * text. Comparing the whole list also proves which steps did not happen.
 */
#include "form/save_flow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "column/save_failure.h"

namespace kobrana::form {
namespace {

TEST(SaveFlow, AColumnIsOfferedUnderItsHeadingAsText) {
    const SaveAsOffer offer = ColumnSaveOffer("文件路径");
    EXPECT_EQ(offer.title, "保存为");
    EXPECT_EQ(offer.offeredName, "文件路径.txt");
    EXPECT_EQ(FileTypeLabel(offer.typeName, "*." + offer.suffix), "文本文件 (*.txt)");
    EXPECT_EQ(FileTypeLabel(kAllFilesTypeName, "*"), "所有文件 (*)");
}

// The result the write callback hands back to SaveAs. By default it is a success, so only the
// disk-full case sets a failure.
struct Outcome {
    column::SaveFailure failure = column::SaveFailure::None;
    bool saved() const { return failure == column::SaveFailure::None; }
};

// What the window was asked to do, in order.
struct Window {
    // Left empty, it stands for a cancelled dialog: SaveAs must then stop after asking, with
    // nothing written and nothing told.
    std::optional<std::string> answer{};
    Outcome outcome{};
    std::vector<std::string> steps{};

    void save(const SaveAsOffer& offer) {
        SaveAs(
            offer,
            [this](const SaveAsOffer& asked) {
                steps.push_back("ask " + asked.offeredName);
                return answer;
            },
            [this](const std::string& path) {
                steps.push_back("write " + path);
                return outcome;
            },
            [this](const std::string& path, const Outcome& failed) {
                steps.push_back("tell " + path + ": " +
                                column::SaveFailureText(failed.failure, ""));
            });
    }
};

TEST(SaveFlow, AsksWritesAndTellsOnlyAFailure) {
    const SaveAsOffer offer{.offeredName = "文件列表.csv"};
    Window cancelled;
    cancelled.save(offer);
    EXPECT_EQ(cancelled.steps, (std::vector<std::string>{"ask 文件列表.csv"}));

    Window saved{.answer = "/home/me/a.csv"};
    saved.save(offer);
    EXPECT_EQ(saved.steps, (std::vector<std::string>{"ask 文件列表.csv", "write /home/me/a.csv"}));

    // The failure reaches the tell callback together with the path that was asked for, after the
    // write and not in place of it.
    Window full{.answer = "/home/me/a.csv", .outcome = {column::SaveFailure::DiskFull}};
    full.save(offer);
    EXPECT_EQ(full.steps,
              (std::vector<std::string>{"ask 文件列表.csv", "write /home/me/a.csv",
                                        "tell /home/me/a.csv: 磁盘已满，文件没有保存。"}));
}

}  // namespace
}  // namespace kobrana::form
