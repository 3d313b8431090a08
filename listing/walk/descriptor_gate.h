#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace kobrana {

/// Limits how many workers hold open directories at once. Each holds only a few, so the count of
/// passes bounds the descriptors of the whole scan; when the process runs out all the same, the
/// passes are cut so that fewer workers open directories at once from then on.
class DescriptorGate {
  public:
    explicit DescriptorGate(std::size_t passes) : allowed_(passes) {}

    /// Waits for a pass.
    void enter();
    void leave();

    /// For a holder whose open failed for lack of descriptors and that has closed its own: hands
    /// back the pass, cuts the passes below the count of holders and waits until one is free
    /// again. False, at once, when no other worker holds descriptors that it could free.
    bool waitForRoom();

  private:
    std::mutex mutex_;
    std::condition_variable freed_;
    std::size_t allowed_;
    std::size_t holders_ = 0;
};

/// Holds a pass of a DescriptorGate for as long as it lives.
class DescriptorPass {
  public:
    explicit DescriptorPass(DescriptorGate& gate) : gate_(gate) { gate_.enter(); }
    ~DescriptorPass() { gate_.leave(); }
    DescriptorPass(const DescriptorPass&) = delete;
    DescriptorPass& operator=(const DescriptorPass&) = delete;

  private:
    DescriptorGate& gate_;
};

}  // namespace kobrana
