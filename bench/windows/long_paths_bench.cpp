// The Win32 window's peak memory over paths that run to megabytes: the three columns of the main
// window given what a listing of 5,000 levels of 255-byte directory names, each holding one
// file, puts in them (Windows itself lists no path past 32,767 units, so the lines are made
// here, as the listing would make them). With wrapping on or off: the columns painted, then in
// the path column Ctrl+End to the end of the longest line, which is the last, Shift+Home,
// Ctrl+C, three pages up and Ctrl+Home. Prints
//   windows window shape=long-paths levels=5000: peak_mb=M wrap=on|off
// with M the process's peak working set from its start.
// Usage: long_paths_bench on|off
#include <windows.h>
// After <windows.h>, whose types it needs.
#include <psapi.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "listing/command/line_source.h"
#include "win32/clipboard_text.h"
#include "win32/column_control.h"
#include "win32/main_form.h"

namespace {

using kobrana::win32::TForm1;

constexpr std::size_t kLevels = 5000;
const std::string kLevel = "\\" + std::string(255, 'd');

// What the listing of the tree puts in one column: its files' names, paths, or name=path.
class LongPaths final : public kobrana::LineSource {
  public:
    enum class Kind { Name, Path, Map };
    explicit LongPaths(Kind kind) : kind_(kind) {}
    std::size_t lineCount() const override { return kLevels; }
    void appendLine(std::size_t index, std::string& out) const override {
        if (kind_ == Kind::Name) {
            out += "a.txt";
            return;
        }
        if (kind_ == Kind::Map) out += "a=";
        out += "C:";
        for (std::size_t level = 0; level < index; ++level) out += kLevel;
        out += "\\a.txt";
    }

  private:
    Kind kind_;
};

void Press(HWND window, UINT key, BYTE modifier) {
    BYTE keys[256] = {};
    if (modifier != 0) keys[modifier] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(window, WM_KEYDOWN, key, 0);
    BYTE none[256] = {};
    SetKeyboardState(none);
    UpdateWindow(window);
}

double PeakMebibytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024 * 1024);
}

void ListAndWalk(TForm1& form, bool wraps) {
    using kobrana::win32::ColumnControl;
    const HWND columns[] = {form.Memo1, form.Memo2, form.Memo3};
    const LongPaths::Kind kinds[] = {LongPaths::Kind::Name, LongPaths::Kind::Path,
                                     LongPaths::Kind::Map};
    for (int i = 0; i < 3; ++i) {
        ColumnControl* column = ColumnControl::Of(columns[i]);
        column->clear();
        column->setWrapsLines(wraps);
        column->appendLines(std::make_shared<LongPaths>(kinds[i]));
        UpdateWindow(columns[i]);
    }
    HWND paths = form.Memo2;
    SetFocus(paths);
    Press(paths, VK_END, VK_CONTROL);
    Press(paths, VK_HOME, VK_SHIFT);
    SendMessageW(paths, WM_COPY, 0, 0);
    const std::optional<std::wstring> copied = kobrana::win32::ClipboardText(paths);
    if (!copied || copied->size() < 6 || copied->substr(copied->size() - 6) != L"\\a.txt") {
        std::fprintf(stderr, "long_paths_bench: the last row of the longest path was not copied\n");
        std::exit(1);
    }
    for (int page = 0; page < 3; ++page) Press(paths, VK_PRIOR, 0);
    Press(paths, VK_HOME, VK_CONTROL);
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc != 2 || (std::string(argv[1]) != "on" && std::string(argv[1]) != "off")) {
        std::fprintf(stderr, "usage: long_paths_bench on|off\n");
        return 2;
    }
    const bool wraps = std::string(argv[1]) == "on";
    TForm1& form = TForm1::Create();
    ShowWindow(form.Form1, SW_SHOWNOACTIVATE);
    UpdateWindow(form.Form1);
    ListAndWalk(form, wraps);
    std::printf("windows window shape=long-paths levels=%zu: peak_mb=%.0f wrap=%s\n", kLevels,
                PeakMebibytes(), argv[1]);
    DestroyWindow(form.Form1);
    return 0;
}
