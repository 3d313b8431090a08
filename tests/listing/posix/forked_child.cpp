/*
 * Runs a function in a forked child and carries its text back through a pipe: the parent reads
 * until the pipe closes or the deadline passes, then reaps the child and fills in the outcome.
 * Lists of paths can cross the same pipe as NUL-ended strings.
 */
#include "tests/listing/posix/forked_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <stdexcept>

namespace kobrana::testing {
namespace {

void WriteAll(int handle, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        // write may take only part of a long text, so the rest is offered again.
        const ssize_t count = write(handle, text.data() + written, text.size() - written);
        if (count <= 0) return;
        written += static_cast<std::size_t>(count);
    }
}

[[noreturn]] void RunAsChild(int handle, const std::function<std::string()>& body) {
    int status = 0;
    std::string output;
    try {
        output = body();
    } catch (const std::exception& error) {
        output = std::string("exception in child: ") + error.what();
        status = 2;
    }
    WriteAll(handle, output);
    close(handle);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be flushed twice.
    _exit(status);
}

}  // namespace

ChildOutcome RunInChild(const std::function<std::string()>& body,
                        std::chrono::milliseconds timeout) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot create pipe");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child == 0) {
        close(ends[0]);
        RunAsChild(ends[1], body);
    }
    // While the parent held this end open, read would never report the end of the child's output.
    close(ends[1]);

    ChildOutcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Worked out anew each round, so a child that keeps writing cannot push the deadline back.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{ends[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) == 0) {
            outcome.timedOut = true;
            kill(child, SIGKILL);
            break;
        }
        char buffer[65536];
        const ssize_t count = read(ends[0], buffer, sizeof buffer);
        if (count <= 0) break;
        outcome.output.append(buffer, static_cast<std::size_t>(count));
    }
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.exitedNormally = !outcome.timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    return outcome;
}

std::string EncodePaths(const std::vector<std::string>& paths) {
    std::string encoded;
    for (const std::string& path : paths) {
        encoded += path;
        encoded.push_back('\0');
    }
    return encoded;
}

std::vector<std::string> DecodePaths(const std::string& encoded) {
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start < encoded.size()) {
        const std::size_t end = encoded.find('\0', start);
        // Text after the last NUL is dropped, and two NULs in a row give an empty path.
        if (end == std::string::npos) break;
        paths.push_back(encoded.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

}  // namespace kobrana::testing
