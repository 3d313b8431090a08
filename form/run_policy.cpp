/*
 * Answers by name which controls a run greys or leaves live and where the focus goes, from the two
 * lists in the header, and words the running count.
 */
#include "form/run_policy.h"

#include <algorithm>

namespace kobrana::form {
namespace {

constexpr std::string_view kFocusDuringRunControl = "Memo1";

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool IsGreyedDuringRun(std::string_view control) { return Contains(kGreyedDuringRun, control); }

bool IsLiveDuringRun(std::string_view control) { return Contains(kLiveDuringRun, control); }

std::string_view FocusDuringRun(std::string_view focused) {
    // Asking the live list also covers a control in neither list: Edit_SoftVer gives up the focus
    // to Memo1, though it is not greyed.
    if (!focused.empty() && IsLiveDuringRun(focused)) return {};
    return kFocusDuringRunControl;
}

std::string_view FocusAfterRun(std::string_view focusedBefore, bool focusedBeforeIsEnabled) {
    return focusedBeforeIsEnabled ? focusedBefore : std::string_view();
}

std::string RunningCountText(std::size_t filesFound) {
    return "已找到 " + std::to_string(filesFound) + " 个文件…";
}

}  // namespace kobrana::form
