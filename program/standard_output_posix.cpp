#include "program/standard_output_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stop_token>
#include <thread>

#include "program/list_command.h"

namespace kobrana::program {
namespace {

// A pipe's reader is woken once per buffer full; a larger buffer wakes it far less often.
constexpr int kPipeBytes = 1 << 20;

class DescriptorOutput final : public ListOutput {
  public:
    DescriptorOutput() { fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kPipeBytes); }

    Written write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
            if (written >= 0) {
                bytes.remove_prefix(static_cast<std::size_t>(written));
            } else if (errno == EPIPE) {
                return Written::ReaderGone;
            } else if (errno == EAGAIN) {
                pollfd output{STDOUT_FILENO, POLLOUT, 0};
                ::poll(&output, 1, -1);
            } else if (errno != EINTR) {
                return Written::Failed;
            }
        }
        return Written::All;
    }
    // A pipe whose reader has closed it says so to a poll at once.
    bool stillRead() override {
        pollfd output{STDOUT_FILENO, 0, 0};
        return ::poll(&output, 1, 0) <= 0 || (output.revents & POLLERR) == 0;
    }
    void writeError(std::string_view text) override {
        while (!text.empty()) {
            const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return;
            text.remove_prefix(static_cast<std::size_t>(written));
        }
    }
};

// Turns SIGINT into a stop request: the signal is held back from every thread but one that
// waits for it, so that the stop is asked for from an ordinary thread.
class InterruptStop {
  public:
    InterruptStop() {
        sigemptyset(&interrupt_);
        sigaddset(&interrupt_, SIGINT);
        pthread_sigmask(SIG_BLOCK, &interrupt_, &before_);
        waiter_ = std::thread([this] {
            int signal = 0;
            sigwait(&interrupt_, &signal);
            if (!over_.load()) stop_.request_stop();
        });
    }
    ~InterruptStop() {
        over_.store(true);
        pthread_kill(waiter_.native_handle(), SIGINT);
        waiter_.join();
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    InterruptStop(const InterruptStop&) = delete;
    InterruptStop& operator=(const InterruptStop&) = delete;

    std::stop_token token() const { return stop_.get_token(); }

  private:
    sigset_t interrupt_;
    sigset_t before_;
    std::atomic<bool> over_{false};
    std::stop_source stop_;
    std::thread waiter_;
};

}  // namespace

int ListToStandardOutput(const std::string& directory, const ListRequest& request) {
    // A closed pipe is an error of the write, not a signal that ends the program.
    signal(SIGPIPE, SIG_IGN);
    DescriptorOutput output;
    const InterruptStop interrupt;
    return RunListCommand(directory, request, output, interrupt.token());
}

}  // namespace kobrana::program
