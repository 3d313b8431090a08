#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kobrana::testing {

/// What a child process reported before it ended.
struct ChildOutcome {
    bool timedOut = false;
    bool exitedNormally = false;
    int signal = 0;  // the signal that ended the child, if one did
    std::string output;
};

/// Runs `body` in a forked child and returns the text it produced. A child still running after
/// `timeout` is killed, so a scan that blocks (on a FIFO, say) fails the test instead of hanging
/// it. Lets a test change what only a whole process can change: its user, its descriptor limit.
ChildOutcome RunInChild(const std::function<std::string()>& body,
                        std::chrono::milliseconds timeout = std::chrono::seconds(20));

/// Joins paths with NUL, which no path holds, for passing through a pipe.
std::string EncodePaths(const std::vector<std::string>& paths);
std::vector<std::string> DecodePaths(const std::string& encoded);

}  // namespace kobrana::testing
