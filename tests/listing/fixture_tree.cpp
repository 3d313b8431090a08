/*
 * Builds small file trees in a freshly made temporary directory and takes them down again. The
 * constructor settles root_, and from then on path() turns "/"-separated relative paths into full
 * ones for the other methods. build() reads its lines in order and hands them to symlink, fifo,
 * mkdirs or touch, which first make the missing parents. Making links, adapting paths for
 * std::filesystem and removing trees go through free functions that have one implementation per
 * platform. Failures are thrown as std::runtime_error, except in the destructor, which swallows
 * them.
 */
#include "tests/listing/fixture_tree.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#include "listing/text/path_syntax.h"

namespace kobrana::testing {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& where, std::error_code error) {
    throw std::runtime_error(what + " " + where + ": " + error.message());
}

// "a/b/c.txt" gives "a/b", while a name without "/" gives an empty view, which path() takes as the
// root and mkdirs as the end of its recursion. The result points into the argument's storage.
std::string_view ParentOf(std::string_view relative) {
    const std::size_t slash = relative.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : relative.substr(0, slash);
}

// `text` with each "/" written as the platform's separator.
std::string Native(std::string_view text) {
    std::string native(text);
    for (char& c : native) {
        if (c == '/') c = kPathSeparator;
    }
    return native;
}

// Goes through u8string because path::string() would convert to the narrow code page on Windows,
// which cannot hold every name.
std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

std::filesystem::path PathOfUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace

FixtureTree::FixtureTree() {
    std::string temporary = Utf8Of(std::filesystem::temp_directory_path());
    // Trailing separators go so that exactly one stands before the new name. The size test keeps a
    // lone "/", and the ':' test keeps a drive such as "C:" whole.
    while (temporary.size() > 1 && IsNameBoundary(temporary.back()) && temporary.back() != ':') {
        temporary.pop_back();
    }
    std::random_device random;
    for (int attempt = 0; root_.empty(); ++attempt) {
        const std::string candidate = temporary + kPathSeparator + "kobrana-listing-" +
                                      std::to_string(std::uniform_int_distribution<>()(random));
        std::error_code error;
        // For a directory that already exists this returns false without an error, so the loop
        // draws another number instead of sharing that directory.
        if (std::filesystem::create_directory(FileSystemPath(candidate), error)) {
            root_ = candidate;
        } else if (error || attempt > 100) {
            Fail("cannot create", candidate, error);
        }
    }
}

FixtureTree::~FixtureTree() {
    try {
        RemoveTree(root_);
    } catch (const std::exception&) {
        // A leftover temporary directory must not turn a passing test into a crash.
    }
}

std::string FixtureTree::path(std::string_view relative) const {
    return relative.empty() ? root_ : root_ + kPathSeparator + Native(relative);
}

std::vector<std::string> FixtureTree::paths(
    std::initializer_list<std::string_view> relatives) const {
    std::vector<std::string> full;
    for (std::string_view relative : relatives) full.push_back(path(relative));
    return full;
}

void FixtureTree::build(std::initializer_list<std::string_view> lines) const {
    constexpr std::string_view kArrow = " -> ";
    constexpr std::string_view kFifoMark = " |";
    for (std::string_view line : lines) {
        // The arrow is tested before the endings, so "link -> dir/" is a link to "dir/" and not a
        // directory.
        if (const std::size_t arrow = line.find(kArrow); arrow != std::string_view::npos) {
            symlink(line.substr(arrow + kArrow.size()), line.substr(0, arrow));
        } else if (line.ends_with(kFifoMark)) {
#ifdef _WIN32
            throw std::runtime_error("no FIFOs on Windows: " + std::string(line));
#else
            fifo(line.substr(0, line.size() - kFifoMark.size()));
#endif
        } else if (line.ends_with('/')) {
            mkdirs(line.substr(0, line.size() - 1));
        } else {
            touch(line);
        }
    }
}

void FixtureTree::mkdirs(std::string_view relative) const {
    // The root exists already, so the recursion stops here: "a/b" makes "a" first, then "a/b".
    if (relative.empty()) return;
    mkdirs(ParentOf(relative));
    const std::string full = path(relative);
    std::error_code error;
    // A directory that is already there is no error, which lets several lines share their parents.
    std::filesystem::create_directory(FileSystemPath(full), error);
    if (error) Fail("cannot create directory", full, error);
}

std::string FixtureTree::withParents(std::string_view relative) const {
    mkdirs(ParentOf(relative));
    return path(relative);
}

void FixtureTree::touch(std::string_view relative) const {
    const std::string full = withParents(relative);
    std::ofstream file(FileSystemPath(full), std::ios::binary | std::ios::trunc);
    if (!file) Fail("cannot create file", full, std::make_error_code(std::errc::io_error));
}

void FixtureTree::symlink(std::string_view target, std::string_view relative) const {
    const std::string link = withParents(relative);
    const std::string nativeTarget = Native(target);
    // The target is resolved against the link's own directory, since is_directory would otherwise
    // start from the working directory. For a link "sub/l" to "../d" this checks "d" below the
    // root; an absolute target replaces the left side of the "/".
    const std::string resolved = Utf8Of(
        (PathOfUtf8(path(ParentOf(relative))) / PathOfUtf8(nativeTarget)).lexically_normal());
    std::error_code error;
    // A target that does not exist yields false and the error is dropped, so dangling links can be
    // made. For a directory link on Windows the target must therefore be built before the link.
    const bool toDirectory = std::filesystem::is_directory(FileSystemPath(resolved), error);
    MakeSymbolicLink(nativeTarget, link, toDirectory);
}

void FixtureTree::remove(std::string_view relative) const { RemoveTree(path(relative)); }

std::vector<std::string> Paths(const FileList& list) {
    std::vector<std::string> paths;
    paths.reserve(list.size());
    list.forEachPath([&](std::string_view path) { paths.emplace_back(path); });
    return paths;
}

}  // namespace kobrana::testing
