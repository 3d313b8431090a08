/*
 * Creates trees of empty files for the benchmarks and reuses a finished one on later runs. Both
 * public builders pass BuildOnce a text that describes the layout and a function that fills the
 * root. BuildOnce compares that text with a marker file kept beside the root and runs the function
 * only when they differ. The marker says "incomplete" while the work goes on and gets the full
 * text last, so a build that was cut short is started afresh.
 */
#include "bench/bench_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace kobrana::bench {
namespace {

constexpr std::size_t kFilesPerDirectory = 100;
constexpr std::size_t kSubdirectoriesPerDirectory = 10;
// Sets both how many files a level of the Deep shape gets and the file count reported for it.
constexpr std::size_t kFilesPerLevel = 10;
// Bump when the shape or the names change, so that trees of an older layout are rebuilt.
// The longest name most file systems allow, in bytes.
constexpr std::size_t kLongestName = 255;
constexpr std::string_view kLayoutVersion = "kobrana bench tree v1";
// Must be neither empty nor equal to a finished marker: BuildOnce then rebuilds the tree and still
// knows that it may delete what is there.
constexpr std::string_view kIncompleteMark = "incomplete";

// Pick chooses by remainder, so reordering this list or changing its length gives other names for
// the same file numbers.
constexpr std::array<std::string_view, 24> kFileStems = {
    "report",      "Invoice",        "holiday photo", "Meeting notes",  "budget",
    "Draft",       "scan",           "presentation",  "summary",        "IMG",
    "backup copy", "letter to Anna", "data export",   "README",         "Makefile",
    "报告",        "会议记录",       "照片",          "年度预算",       "项目 计划",
    "合同草案",    "用户手册",       "学习笔记",      "旅行 照片 北京",
};

// The empty entry yields names without an extension.
constexpr std::array<std::string_view, 16> kExtensions = {
    ".txt", ".pdf",  ".jpg", ".JPG", ".docx",   ".xlsx", ".mp3", ".png",
    ".md",  ".html", ".cpp", ".h",   ".tar.gz", ".Log",  "",     ".csv",
};

// The last two open a pair that FileName closes after the number.
constexpr std::array<std::string_view, 5> kNumberSeparators = {" ", "_", "-", " (", " 第"};

constexpr std::array<std::string_view, 12> kDirectoryStems = {
    "Projects",   "photos", "Documents", "src",       "Music 2019", "Archive",
    "新建文件夹", "照片",   "文档 资料", "工作 项目", "音乐",       "下载",
};

// Deterministic, so the same size always yields the same names and a reused tree matches.
std::uint64_t Mix(std::uint64_t value) {
    // Unsigned arithmetic wraps at 64 bits by definition, so the result does not depend on the
    // platform.
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

template <std::size_t N>
std::string_view Pick(const std::array<std::string_view, N>& choices, std::uint64_t random) {
    return choices[random % N];
}

// The number within the directory keeps names unique among siblings whatever the stem.
std::string FileName(std::size_t fileIndex, std::size_t numberInDirectory) {
    // One mixed value serves all three choices. Without the shifts the stem (remainder by 24)
    // would fix the low three bits of the extension's remainder by 16, and each stem would meet
    // only two of the extensions.
    const std::uint64_t random = Mix(fileIndex);
    const std::string_view separator = Pick(kNumberSeparators, random >> 8);
    std::string name(Pick(kFileStems, random));
    name += separator;
    name += std::to_string(numberInDirectory);
    // With stem "scan", number 7 and extension ".pdf" this gives "scan (7).pdf".
    if (separator == " (") name += ')';
    if (separator == " 第") name += "版";
    name += Pick(kExtensions, random >> 16);
    return name;
}

// The complement keeps directory 3 from drawing the same mixed value as file 3. The number tells
// siblings with the same stem apart.
std::string DirectoryName(std::size_t directoryIndex, std::size_t numberInParent) {
    std::string name(Pick(kDirectoryStems, Mix(~directoryIndex)));
    name += ' ';
    name += std::to_string(numberInParent);
    return name;
}

// The reason in the message is errno as it stands at the call.
[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// Names depend on the number in the whole tree, firstFile + number, but show only the number in
// this directory. O_EXCL turns a name that already exists into an error; otherwise the directory
// would hold fewer files than counted.
void CreateFiles(const std::string& directory, std::size_t firstFile, std::size_t count) {
    const int directoryFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd < 0) Fail("cannot open", directory);
    for (std::size_t number = 0; number < count; ++number) {
        const std::string name = FileName(firstFile + number, number);
        const int fd =
            openat(directoryFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            close(directoryFd);
            Fail("cannot create", directory + "/" + name);
        }
        close(fd);
    }
    close(directoryFd);
}

// Directories form a tree numbered breadth first: directory i is child number (i - 1) % fan-out
// of directory (i - 1) / fan-out, so a parent is always made before its children.
void CreateTree(const std::string& root, std::size_t files) {
    // Rounded up: 250 files need (250 + 99) / 100 = 3 directories. Zero files need none, and the
    // root stays empty.
    const std::size_t directories = (files + kFilesPerDirectory - 1) / kFilesPerDirectory;
    std::vector<std::string> paths{root};
    paths.reserve(directories);
    for (std::size_t index = 1; index < directories; ++index) {
        // Directory 25 becomes child 4 of directory 2, since 24 / 10 = 2 and 24 % 10 = 4. Index 0
        // is the root itself.
        const std::size_t parent = (index - 1) / kSubdirectoriesPerDirectory;
        const std::size_t number = (index - 1) % kSubdirectoriesPerDirectory;
        paths.push_back(paths[parent] + "/" + DirectoryName(index, number));
        if (mkdir(paths.back().c_str(), 0755) != 0) Fail("cannot create", paths.back());
    }
    for (std::size_t index = 0; index < directories; ++index) {
        const std::size_t first = index * kFilesPerDirectory;
        // The last directory takes the rest: of 250 files, directory 2 starts at 200 and gets 50.
        // The subtraction cannot wrap, because the last directory starts below `files`.
        CreateFiles(paths[index], first, std::min(kFilesPerDirectory, files - first));
    }
}

// The caller owns the descriptor and has to close it.
int OpenAt(int directory, const std::string& name) {
    const int fd = openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail("cannot open", name);
    return fd;
}

void TouchAt(int directory, const std::string& name) {
    const int fd = openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot create", name);
    close(fd);
}

void MkdirAt(int directory, const std::string& name) {
    if (mkdirat(directory, name.c_str(), 0755) != 0) Fail("cannot create", name);
}

// A chain of `levels` directories `name`, each made inside the previous one relative to it, so
// that no path length limits the depth; `fill` is called with each level and its depth from 0.
void CreateChain(const std::string& root, std::size_t levels,
                 const std::function<void(int level, std::size_t depth)>& fill,
                 const std::string& name = "s") {
    int level = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (level < 0) Fail("cannot open", root);
    for (std::size_t depth = 0; depth < levels; ++depth) {
        fill(level, depth);
        // The root counts as level 0 and the last level gets no child, so three levels are the
        // root, "s" and "s/s".
        if (depth + 1 == levels) break;
        MkdirAt(level, name);
        // The child is opened through its parent's descriptor, so the parent may be closed only
        // afterwards. The chain itself holds at most two descriptors, whatever its depth.
        const int next = OpenAt(level, name);
        close(level);
        level = next;
    }
    close(level);
}

// Removes a tree of any depth one level at a time, relative to its parent.
void RemoveAt(int parent, const std::string& name) {
    // A plain file fails O_DIRECTORY and a symbolic link fails O_NOFOLLOW, so a link is itself
    // unlinked and its target is left alone.
    const int directory =
        openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (directory < 0) {
        unlinkat(parent, name.c_str(), 0);
        return;
    }
    // The stream takes over the descriptor: it stays usable for the removals below until closedir
    // closes it.
    DIR* stream = fdopendir(directory);
    // The names are gathered first so that nothing is deleted while the directory is still being
    // read.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(stream)) {
        const std::string_view entryName = entry->d_name;
        if (entryName != "." && entryName != "..") names.emplace_back(entryName);
    }
    for (const std::string& entryName : names) {
        // Without AT_REMOVEDIR unlinkat refuses directories, so a file costs one call and a
        // subdirectory goes on to the recursion.
        if (unlinkat(directory, entryName.c_str(), 0) != 0) RemoveAt(directory, entryName);
    }
    closedir(stream);
    unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

void RemoveTree(const std::string& root) {
    if (!std::filesystem::exists(root)) return;
    RemoveAt(AT_FDCWD, root);
}

// A missing file reads as an empty string, which BuildOnce takes to mean that there is no marker.
std::string ReadMarker(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Renamed into place so that a marker is either absent or whole.
void WriteMarker(const std::string& path, std::string_view text) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << text;
        // Flushed and checked before the rename, so that a failed write does not replace the old
        // marker.
        if (!out.flush()) Fail("cannot write", temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) Fail("cannot rename", temporary);
}

// The marker sits beside the root, not inside it, so it is never one of the listed files.
std::string MarkerPath(const std::string& root) {
    // Trailing slashes go first: "/tmp/t/" would otherwise put the marker inside the root instead
    // of at "/tmp/t.complete".
    std::string path = root;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path + ".complete";
}

BenchTree BuildOnce(const std::string& root, const std::string& layout, std::size_t files,
                    const std::function<void()>& build) {
    namespace fs = std::filesystem;
    // The layout text carries the size, so another size or shape at the same root does not match
    // and leads to a rebuild.
    const std::string complete = std::string(kLayoutVersion) + " " + layout + "\n";
    const std::string marker = MarkerPath(root);
    const std::string found = ReadMarker(marker);
    if (found == complete) return {root, files};

    // Only a tree this function started may be removed; anything else there is someone's data.
    if (found.empty() && fs::exists(root) && !fs::is_empty(root)) {
        throw std::runtime_error(root +
                                 " holds files but no benchmark tree; choose another directory");
    }
    // A relative root such as "tree" has no parent part, and there is nothing to create.
    if (const fs::path parent = fs::path(marker).parent_path(); !parent.empty()) {
        fs::create_directories(parent);
    }
    // Written before the first deletion: if the run stops anywhere below, the next one finds a
    // marker and may clear the remains.
    WriteMarker(marker, kIncompleteMark);
    RemoveTree(root);
    fs::create_directories(root);
    build();
    WriteMarker(marker, complete);
    return {root, files};
}

}  // namespace

BenchTree BuildBenchTree(const std::string& root, std::size_t files) {
    return BuildOnce(root, "files=" + std::to_string(files), files,
                     [&] { CreateTree(root, files); });
}

BenchTree BuildShapeTree(const std::string& root, TreeShape shape, std::size_t size) {
    switch (shape) {
        case TreeShape::Comb:
            // Every level has "f.txt" and "a/t.txt", so 5000 levels hold 10000 files.
            return BuildOnce(root, "comb=" + std::to_string(size), 2 * size, [&] {
                CreateChain(root, size, [](int level, std::size_t) {
                    TouchAt(level, "f.txt");
                    MkdirAt(level, "a");
                    const int tooth = OpenAt(level, "a");
                    TouchAt(tooth, "t.txt");
                    close(tooth);
                });
            });
        case TreeShape::Deep:
            return BuildOnce(root, "deep=" + std::to_string(size), kFilesPerLevel * size, [&] {
                CreateChain(root, size, [](int level, std::size_t depth) {
                    for (std::size_t file = 0; file < kFilesPerLevel; ++file) {
                        // The first argument counts through the whole chain: file 4 at depth 3 is
                        // number 34 and shows a 4 in its name.
                        TouchAt(level, FileName(depth * kFilesPerLevel + file, file));
                    }
                });
            });
        case TreeShape::LongPaths:
            return BuildOnce(root, "long-paths=" + std::to_string(size), size, [&] {
                CreateChain(
                    root, size, [](int level, std::size_t) { TouchAt(level, "a.txt"); },
                    std::string(kLongestName, 'd'));
            });
        case TreeShape::Wide:
            return BuildOnce(root, "wide=" + std::to_string(size), size,
                             [&] { CreateFiles(root, 0, size); });
    }
    // Reached only with a value that is none of the enumerators, as each of them returns above.
    throw std::logic_error("unknown tree shape");
}

}  // namespace kobrana::bench
