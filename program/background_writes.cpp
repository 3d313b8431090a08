/*
 * Passes pieces of text from a caller to one writer thread through a single slot. write() waits
 * until the slot is free, fills it and wakes run(), which empties it and wakes the waiters. A
 * failed result stays, and later pieces are dropped.
 */
#include "program/background_writes.h"

namespace kobrana::program {

BackgroundWrites::BackgroundWrites(ListOutput& output)
    : output_(output), thread_([this] { run(); }) {}

BackgroundWrites::~BackgroundWrites() { finish(); }

ListOutput::Written BackgroundWrites::write(std::string& bytes) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
    if (result_ == ListOutput::Written::All) {
        piece_.swap(bytes);
        pending_ = true;
        changed_.notify_all();
    }
    bytes.clear();
    return result_;
}

ListOutput::Written BackgroundWrites::finish() {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !pending_; });
        over_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    return result_;
}

void BackgroundWrites::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || over_; });
        if (!pending_) return;
        lock.unlock();
        // Reads piece_ without the lock: pending_ is still true, so write() keeps off it.
        const ListOutput::Written written = output_.write(piece_);
        lock.lock();
        result_ = written;
        pending_ = false;
        changed_.notify_all();
    }
}

}  // namespace kobrana::program
