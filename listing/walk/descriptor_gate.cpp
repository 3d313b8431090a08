#include "listing/walk/descriptor_gate.h"

#include <algorithm>

namespace kobrana {

void DescriptorGate::enter() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [this] { return holders_ < allowed_; });
    ++holders_;
}

void DescriptorGate::leave() {
    {
        std::lock_guard lock(mutex_);
        --holders_;
    }
    freed_.notify_all();
}

bool DescriptorGate::waitForRoom() {
    std::unique_lock lock(mutex_);
    if (holders_ <= 1) return false;
    allowed_ = std::min(allowed_, holders_ - 1);
    --holders_;
    freed_.notify_all();
    freed_.wait(lock, [this] { return holders_ < allowed_; });
    ++holders_;
    return true;
}

}  // namespace kobrana
