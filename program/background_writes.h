#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "program/list_command.h"

namespace kobrana::program {

/// Writes to a ListOutput on a thread of its own, one piece at a time, so that the next piece is
/// made while the last is written.
class BackgroundWrites {
  public:
    explicit BackgroundWrites(ListOutput& output);
    /// Waits for the piece being written.
    ~BackgroundWrites();
    BackgroundWrites(const BackgroundWrites&) = delete;
    BackgroundWrites& operator=(const BackgroundWrites&) = delete;

    /// Hands `bytes` over to be written once the piece before is, and gives back an emptied buffer
    /// in their place. Returns what became of the pieces before: once one was not written whole,
    /// nothing more is.
    ListOutput::Written write(std::string& bytes);
    /// Waits until every piece handed over is written, and says what became of them.
    ListOutput::Written finish();

  private:
    void run();

    ListOutput& output_;
    std::mutex mutex_;  // guards the fields below
    std::condition_variable changed_;
    std::string piece_;
    bool pending_ = false;
    bool over_ = false;
    ListOutput::Written result_ = ListOutput::Written::All;
    std::thread thread_;
};

}  // namespace kobrana::program
