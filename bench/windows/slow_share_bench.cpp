// Times 生成 through the Win32 window under Wine over a slow share, DIRECTORIES directories of
// FILES files each whose every read is slow: from the click until the first names show in the
// names column, against until the run has ended. Prints
//   windows window slow share dirs=D: first_lines_seconds=F all_seconds=A
//   ratio first/all windows window slowshare dirs=D: R
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "win32/column_control.h"
#include "win32/main_form.h"
#include "win32/wide_text.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What the timer looks at from within the run's own message loop.
struct FirstLines {
    const kobrana::win32::ColumnControl* names = nullptr;
    Clock::time_point start;
    std::optional<double> seconds;
};
FirstLines watched;

void CALLBACK LookForLines(HWND, UINT, UINT_PTR, DWORD) {
    if (!watched.seconds && watched.names->lineCount() > 0) {
        watched.seconds = SecondsSince(watched.start);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: slow_share_bench DIRECTORY DIRECTORIES FILES_EACH\n");
        return 2;
    }
    const std::string directory = argv[1];
    const int directories = std::atoi(argv[2]);
    const std::size_t files = static_cast<std::size_t>(directories) * std::atoi(argv[3]);

    kobrana::win32::TForm1& form = kobrana::win32::TForm1::Create();
    ShowWindow(form.Form1, SW_SHOWNOACTIVATE);
    UpdateWindow(form.Form1);
    form.chooseDirectory(kobrana::win32::Wide(directory));
    SendMessageW(form.CheckBox_ZiMuLu, BM_SETCHECK, BST_CHECKED, 0);

    watched.names = kobrana::win32::ColumnControl::Of(form.Memo1);
    const UINT_PTR timer = SetTimer(nullptr, 0, 5, LookForLines);
    watched.start = Clock::now();
    SendMessageW(form.Button4, BM_CLICK, 0, 0);  // returns when the run has ended
    const double all = SecondsSince(watched.start);
    KillTimer(nullptr, timer);

    const std::size_t listed = watched.names->lineCount();
    if (listed != files) {
        std::fprintf(stderr, "slow_share_bench: the window listed %zu files, not %zu\n", listed,
                     files);
        return 1;
    }
    const double first = watched.seconds.value_or(all);
    std::printf("windows window slow share dirs=%d: first_lines_seconds=%.3f all_seconds=%.3f\n",
                directories, first, all);
    std::printf("ratio first/all windows window slowshare dirs=%d: %.3f\n", directories,
                first / all);
    DestroyWindow(form.Form1);
    return 0;
}
