#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace kobrana::form {

/// The controls greyed for the length of a run, by their names in the window's definition: those
/// that would change what the run lists (the options and the directory), start another command
/// (生成, 软件更新) or hide the columns it fills (the page tabs, behind which the about page offers
/// 软件更新 once more). A window greys its tab row for PageControl1, not the pages.
inline constexpr std::array<std::string_view, 8> kGreyedDuringRun = {"Button3",
                                                                     "ComboBox_F",
                                                                     "CheckBox_shuziqianzhui",
                                                                     "CheckBox_ZiMuLu",
                                                                     "CheckBox_xiangduilujing",
                                                                     "Button4",
                                                                     "Button2",
                                                                     "PageControl1"};

/// The controls that take input during a run, with all that stands in them: 退出 ends the run and
/// the program, the columns and the splitter between them can be read, scrolled and copied from.
/// Input for any other control is dropped, not kept for later; Esc stops the run wherever it goes.
inline constexpr std::array<std::string_view, 5> kLiveDuringRun = {"Button1", "Memo1", "Memo2",
                                                                   "Memo3", "Splitter1"};

bool IsGreyedDuringRun(std::string_view control);
bool IsLiveDuringRun(std::string_view control);

/// Where the focus goes when a run starts: to the first column when the control that has it is
/// greyed, or when no control has it, so that keys keep a live receiver (Esc among them) and Space
/// never reaches 退出 by accident; nowhere else (an empty name) when it is on a live control.
std::string_view FocusDuringRun(std::string_view focused);
/// Where the focus goes when the run has ended: back to where it was before, which the run's
/// greying had taken it from, provided that control is enabled again; else nowhere new.
std::string_view FocusAfterRun(std::string_view focusedBefore, bool focusedBeforeIsEnabled);

/// How often the window shows how far a run has got: often enough for a count that visibly runs
/// and a stop that answers at once, rarely enough to cost nothing next to the scan.
inline constexpr std::chrono::milliseconds kRunTickInterval(50);
/// How often the columns take the listing's beginning as it grows, after its first lines, which
/// they take at once: each time adds one more piece to a column, whose lines it reads only when
/// it shows them.
inline constexpr std::chrono::milliseconds kBeginningInterval(100);
/// Only a run that lasts longer shows that it is busy: the wait cursor and the running count.
inline constexpr std::chrono::milliseconds kBusyDelay(500);
/// How long closing the window waits for a stopped run to end before the program ends without
/// it: a worker held in a read that does not return must not keep the program alive.
inline constexpr std::chrono::milliseconds kCloseWait(400);

/// The status bar's message while a run is busy, in UTF-8: "已找到 N 个文件…".
std::string RunningCountText(std::size_t filesFound);

}  // namespace kobrana::form
