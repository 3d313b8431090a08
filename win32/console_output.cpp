/*
 * Finds where a window program can print and writes UTF-8 there. The constructor settles the
 * handle and whether it is a console, and write() chooses its way by that; the destructor closes
 * just what the constructor opened.
 */
#include "win32/console_output.h"

#include <algorithm>
#include <string>

#include "win32/wide_text.h"

namespace kobrana::win32 {
namespace {

// A console takes a bounded piece at a time on older systems.
constexpr std::size_t kConsolePiece = 16384;

}  // namespace

StarterStream::StarterStream(bool toError)
    : handle_(GetStdHandle(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE)) {
    if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) {
        // Null marks a stream with nowhere to write: the early returns below leave it so, and
        // write() then answers ReaderGone.
        handle_ = nullptr;
        // The other stream may have attached the console already.
        if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
        const HANDLE console =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (console == INVALID_HANDLE_VALUE) return;
        handle_ = console;
        ownHandle_ = true;
    }
    DWORD mode = 0;
    // GetConsoleMode succeeds for console handles alone, so a pipe or a file gets the bytes as
    // they are.
    console_ = GetConsoleMode(handle_, &mode) != 0;
}

StarterStream::~StarterStream() {
    if (ownHandle_) CloseHandle(handle_);
}

StarterStream::Written StarterStream::write(std::string_view text) {
    if (handle_ == nullptr) return Written::ReaderGone;
    if (console_) {
        const std::wstring wide = Wide(text);
        for (std::size_t at = 0; at < wide.size(); at += kConsolePiece) {
            const auto piece = static_cast<DWORD>(std::min(kConsolePiece, wide.size() - at));
            DWORD written = 0;
            if (!WriteConsoleW(handle_, wide.data() + at, piece, &written, nullptr)) {
                return Written::Failed;
            }
        }
        return Written::All;
    }
    while (!text.empty()) {
        DWORD written = 0;
        // WriteFile counts in a DWORD, which a longer text could overflow: 2.5 GiB are offered as
        // 1, 1 and 0.5 GiB.
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1 << 30));
        if (!WriteFile(handle_, text.data(), piece, &written, nullptr)) {
            // A pipe whose reader has gone: ERROR_NO_DATA on Windows, ERROR_PIPE_NOT_CONNECTED
            // under Wine.
            const DWORD error = GetLastError();
            const bool readerGone = error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ||
                                    error == ERROR_PIPE_NOT_CONNECTED;
            return readerGone ? Written::ReaderGone : Written::Failed;
        }
        // A write may take less than it was given; the loop goes on with the rest.
        text.remove_prefix(written);
    }
    return Written::All;
}

// A failed write goes unreported here.
void PrintToStarter(std::string_view text, bool toError) { StarterStream(toError).write(text); }

}  // namespace kobrana::win32
