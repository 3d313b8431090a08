// Times the Win32 window under Wine: "生成" through the real window until all three columns have
// painted once, against the core's Generate command on the same tree without a window (best of
// three, warm), the first 生成 of the fresh window against the next ones, and a column of a million
// synthetic lines: 复制全部, then a program pasting the text, Ctrl+End and one typed character at
// line 500,000, each with a repaint (median of nine), and a UI Automation client reading the
// caret's line there against its reading the whole value; then Ctrl+End and the keystroke again in
// a column narrow enough that every line wraps into R rows, and in the same column with wrapping
// turned off. Prints
//   ratio window/core windows files=N: R
//   ratio first/next windows generate files=N: R
//   windows column lines=1000000: copy_all_seconds=S end_ms=M keystroke_ms=M
//   windows column lines=1000000: paste_after_copy_all_seconds=S
//   windows column lines=1000000: uia_caret_line_ms=M uia_value_ms=M
//   ratio uia_caret_line/uia_value windows column lines=1000000: R
//   windows column lines=1000000 rows_per_line=R: end_ms=M keystroke_ms=M
//   windows column lines=1000000 rows_per_line=1 wrapping=off: end_ms=M keystroke_ms=M
//   windows window first_paint_ms=M
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "listing/command/generate_command.h"
#include "win32/clipboard_text.h"
#include "win32/column_automation.h"
#include "win32/column_control.h"
#include "win32/main_form.h"
#include "win32/wide_text.h"

namespace {

using Clock = std::chrono::steady_clock;
using kobrana::Column;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <typename Run>
double BestSeconds(Run&& run) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < 3; ++i) {
        const Clock::time_point start = Clock::now();
        run();
        best = std::min(best, SecondsSince(start));
    }
    return best;
}

// `prepare` runs untimed before each timed `run`.
template <typename Prepare, typename Run>
double MedianMilliseconds(Prepare&& prepare, Run&& run) {
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        prepare();
        const Clock::time_point start = Clock::now();
        run();
        times.push_back(SecondsSince(start) * 1000);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The core's run with nothing to show: the window's part is what the ratio measures.
class BareWindow final : public kobrana::ListingWindow {
  public:
    explicit BareWindow(std::string directory) : directory_(std::move(directory)) {}
    std::string selectedDir() const override { return directory_; }
    std::string maskText() const override { return "*.*"; }
    bool includeSubdirectories() const override { return true; }
    bool numberLines() const override { return false; }
    void clearColumn(Column column) override { lines_[static_cast<int>(column)].reset(); }
    void fillColumn(Column column, std::shared_ptr<const kobrana::LineSource> lines) override {
        lines_[static_cast<int>(column)] = std::move(lines);
    }
    std::size_t countLines(Column column) override {
        const auto& lines = lines_[static_cast<int>(column)];
        return lines ? lines->lineCount() : 0;
    }
    void setStatusText(kobrana::StatusPanel, std::string_view) override {}
    void processPendingMessages() override {}

  private:
    std::string directory_;
    std::shared_ptr<const kobrana::LineSource> lines_[3];
};

// Paths of a deep tree, about as long as a real listing's.
class SyntheticPaths final : public kobrana::LineSource {
  public:
    std::size_t lineCount() const override { return 1'000'000; }
    void appendLine(std::size_t index, std::string& out) const override {
        out += "C:\\Users\\someone\\Pictures\\2013\\album " + std::to_string(index / 1000) +
               "\\photo " + std::to_string(index) + ".jpg";
    }
};

void PressWithControl(HWND window, UINT key) {
    BYTE keys[256] = {};
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(window, WM_KEYDOWN, key, 0);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

// What a screen reader asks of a text at each caret move: the caret's line, through the Text
// pattern, against the Value pattern's whole text, which the column makes whole for it.
void BenchAutomation(HWND column) {
    IRawElementProviderSimple* element =
        kobrana::win32::ColumnControl::Of(column)->automationElement();
    const auto patternOf = [element](PATTERNID id, REFIID interfaceId, void** pattern) {
        IUnknown* provider = nullptr;
        element->GetPatternProvider(id, &provider);
        provider->QueryInterface(interfaceId, pattern);
        provider->Release();
    };
    ITextProvider* text = nullptr;
    patternOf(UIA_TextPatternId, __uuidof(ITextProvider), reinterpret_cast<void**>(&text));
    IValueProvider* value = nullptr;
    patternOf(UIA_ValuePatternId, __uuidof(IValueProvider), reinterpret_cast<void**>(&value));
    std::size_t read = 0;
    const double lineMs = MedianMilliseconds(
        [] {},
        [&] {
            SAFEARRAY* ranges = nullptr;
            text->GetSelection(&ranges);
            LONG first = 0;
            IUnknown* found = nullptr;
            SafeArrayGetElement(ranges, &first, &found);
            SafeArrayDestroy(ranges);
            ITextRangeProvider* range = nullptr;
            found->QueryInterface(__uuidof(ITextRangeProvider), reinterpret_cast<void**>(&range));
            found->Release();
            range->ExpandToEnclosingUnit(TextUnit_Line);
            BSTR line = nullptr;
            range->GetText(-1, &line);
            read = SysStringLen(line);
            SysFreeString(line);
            range->Release();
        });
    const double valueMs = MedianMilliseconds([] {},
                                              [&] {
                                                  BSTR whole = nullptr;
                                                  value->get_Value(&whole);
                                                  SysFreeString(whole);
                                              });
    if (read == 0) {
        std::fprintf(stderr, "window_bench: UI Automation read no line at the caret\n");
        std::exit(1);
    }
    std::printf("windows column lines=1000000: uia_caret_line_ms=%.3f uia_value_ms=%.1f\n", lineMs,
                valueMs);
    std::printf("ratio uia_caret_line/uia_value windows column lines=1000000: %.2e\n",
                lineMs / valueMs);
    value->Release();
    text->Release();
    element->Release();
}

struct MoveTimes {
    double endMs;
    double keystrokeMs;
};

// Ctrl+End from the top, and a character typed at `middle`, an EDIT's offset.
MoveTimes TimeMoves(HWND column, DWORD middle) {
    const double endMs = MedianMilliseconds(
        [&] {
            PressWithControl(column, VK_HOME);
            UpdateWindow(column);
        },
        [&] {
            PressWithControl(column, VK_END);
            UpdateWindow(column);
        });
    SendMessageW(column, EM_SETSEL, middle, middle);
    UpdateWindow(column);
    // Each typed character is undone before the next, untimed.
    const double keystrokeMs = MedianMilliseconds(
        [&] {
            PressWithControl(column, 'Z');
            UpdateWindow(column);
        },
        [&] {
            SendMessageW(column, WM_CHAR, L'x', 0);
            UpdateWindow(column);
        });
    return {endMs, keystrokeMs};
}

void BenchColumn() {
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND column = kobrana::win32::ColumnControl::Create(parent, 1, L"文件路径");
    MoveWindow(column, 0, 0, 380, 360, FALSE);
    ShowWindow(parent, SW_SHOWNOACTIVATE);
    kobrana::win32::ColumnControl::Of(column)->appendLines(std::make_shared<SyntheticPaths>());
    UpdateWindow(column);

    // The copy leaves a promise on the clipboard; the text is made when a program pastes it,
    // which is timed apart.
    const Clock::time_point copyStart = Clock::now();
    SendMessageW(column, WM_COMMAND, kobrana::win32::CopyAllCommandId(), 0);
    const double copySeconds = SecondsSince(copyStart);
    std::size_t pasted = 0;
    const Clock::time_point pasteStart = Clock::now();
    if (const auto text = kobrana::win32::ClipboardText(parent)) pasted = text->size();
    const double pasteSeconds = SecondsSince(pasteStart);
    if (pasted == 0) {
        std::fprintf(stderr, "window_bench: the copied column reached no program\n");
        std::exit(1);
    }

    // Line 500,000 by its offset in the text, found before the timing starts.
    const DWORD middle = static_cast<DWORD>(pasted / 2);
    const MoveTimes wide = TimeMoves(column, middle);
    std::printf(
        "windows column lines=1000000: copy_all_seconds=%.3f end_ms=%.1f keystroke_ms=%.1f\n",
        copySeconds, wide.endMs, wide.keystrokeMs);
    std::printf("windows column lines=1000000: paste_after_copy_all_seconds=%.3f\n", pasteSeconds);
    BenchAutomation(column);

    kobrana::win32::ColumnControl& control = *kobrana::win32::ColumnControl::Of(column);
    MoveWindow(column, 0, 0, 140, 360, FALSE);
    const int rows = control.rowCount(500'000);
    const MoveTimes wrapped = TimeMoves(column, middle);
    std::printf("windows column lines=1000000 rows_per_line=%d: end_ms=%.1f keystroke_ms=%.1f\n",
                rows, wrapped.endMs, wrapped.keystrokeMs);
    control.setWrapsLines(false);
    const MoveTimes unwrapped = TimeMoves(column, middle);
    std::printf(
        "windows column lines=1000000 rows_per_line=1 wrapping=off: end_ms=%.1f "
        "keystroke_ms=%.1f\n",
        unwrapped.endMs, unwrapped.keystrokeMs);
    DestroyWindow(parent);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_bench DIRECTORY FILES\n");
        return 2;
    }
    const std::string directory = argv[1];
    const std::size_t files = std::strtoull(argv[2], nullptr, 10);

    const Clock::time_point created = Clock::now();
    kobrana::win32::TForm1& form = kobrana::win32::TForm1::Create();
    ShowWindow(form.Form1, SW_SHOWNOACTIVATE);
    UpdateWindow(form.Form1);
    const double firstPaintMs = SecondsSince(created) * 1000;

    form.chooseDirectory(kobrana::win32::Wide(directory));
    SendMessageW(form.CheckBox_ZiMuLu, BM_SETCHECK, BST_CHECKED, 0);
    const auto listThroughWindow = [&] {
        SendMessageW(form.Button4, BM_CLICK, 0, 0);
        RedrawWindow(form.Form1, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const std::size_t listed = kobrana::win32::ColumnControl::Of(form.Memo2)->lineCount();
        if (listed != files) {
            std::fprintf(stderr, "window_bench: the window listed %zu files, not %zu\n", listed,
                         files);
            std::exit(1);
        }
    };
    const auto listThroughCore = [&] {
        BareWindow window(directory);
        kobrana::GenerateListing(window);
        if (window.countLines(Column::PathColumn) != files) std::exit(1);
    };
    // The first run, before anything else has run in this process, as a user's first 生成 is;
    // the tree itself is warm from the benchmarks before.
    const Clock::time_point firstStart = Clock::now();
    listThroughWindow();
    const double first = SecondsSince(firstStart);
    listThroughCore();  // warm
    const double core = BestSeconds(listThroughCore);
    const double window = BestSeconds(listThroughWindow);
    std::printf("core windows files=%zu: seconds=%.3f\nwindow windows files=%zu: seconds=%.3f\n",
                files, core, files, window);
    std::printf("ratio window/core windows files=%zu: %.3f\n", files, window / core);
    std::printf("windows generate files=%zu: first_seconds=%.3f next_seconds=%.3f\n", files, first,
                window);
    std::printf("ratio first/next windows generate files=%zu: %.3f\n", files, first / window);
    std::fflush(stdout);
    DestroyWindow(form.Form1);

    BenchColumn();
    std::printf("windows window first_paint_ms=%.1f\n", firstPaintMs);
    return 0;
}
