#include "tests/listing/posix/fuse_tree.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace kobrana::testing {
namespace {

constexpr unsigned kFuseSuperMagic = 0x65735546;

bool IsFuseMount(const std::string& path) {
    struct statfs status;
    return statfs(path.c_str(), &status) == 0 &&
           static_cast<unsigned>(status.f_type) == kFuseSuperMagic;
}

// Exits 0 only when the server can start at all, so that a missing module is told apart from a
// mount that failed.
bool FusepyIsThere() {
    return std::system("/usr/bin/python3 -c 'import fusepy' >/dev/null 2>&1") == 0;
}

}  // namespace

FuseTree::FuseTree(const std::string& parent, const std::vector<std::string>& entries)
    : root_(parent + "/fuse") {
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
        unavailable_ = "/dev/fuse cannot be opened";
        return;
    }
    if (!FusepyIsThere()) {
        unavailable_ = "python3-fusepy is not installed";
        return;
    }
    mkdir(root_.c_str(), 0755);
    std::vector<std::string> arguments = {"/usr/bin/python3", KOBRANA_FUSE_TREE_SCRIPT, root_};
    arguments.insert(arguments.end(), entries.begin(), entries.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    server_ = fork();
    if (server_ == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!IsFuseMount(root_)) {
        if (std::chrono::steady_clock::now() > deadline ||
            waitpid(server_, nullptr, WNOHANG) != 0) {
            unavailable_ = "the FUSE server did not mount its tree";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

FuseTree::~FuseTree() {
    if (server_ <= 0) return;
    // Lazily, so that a read still hanging in the server does not keep the mount busy.
    if (IsFuseMount(root_)) {
        const std::string unmount = "fusermount -u -z '" + root_ + "' >/dev/null 2>&1";
        static_cast<void>(std::system(unmount.c_str()));
    }
    // Killed, so that the kernel fails the reads still waiting for it at once.
    kill(server_, SIGKILL);
    waitpid(server_, nullptr, 0);
    rmdir(root_.c_str());
}

}  // namespace kobrana::testing
