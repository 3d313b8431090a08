#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <sys/types.h>
#endif

#include "listing/walk/file_list.h"

namespace kobrana::testing {

/// A fresh temporary directory that the test fills from a few declarative lines and that removes
/// itself, however deep it has grown, when it goes out of scope.
class FixtureTree {
  public:
    FixtureTree();
    ~FixtureTree();
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    /// The temporary directory, without a trailing separator.
    const std::string& root() const { return root_; }
    /// `relative` below the root ("" is the root itself), its "/" written as the platform's
    /// separator.
    std::string path(std::string_view relative) const;
    /// Each of `relatives` below the root, in the given order: an expected listing.
    std::vector<std::string> paths(std::initializer_list<std::string_view> relatives) const;

    /// One entry per line: "a/b/" makes directories, "a/x.txt" a file (parents made as needed),
    /// "link -> target" a symbolic link, "pipe |" a FIFO (not on Windows).
    void build(std::initializer_list<std::string_view> lines) const;

    void mkdirs(std::string_view relative) const;
    void touch(std::string_view relative) const;
    /// A symbolic link at `relative` to `target` ("/" as separator, relative to the link's
    /// directory or absolute); on Windows a directory link when the target is a directory.
    void symlink(std::string_view target, std::string_view relative) const;
    void remove(std::string_view relative) const;

#ifndef _WIN32
    void fifo(std::string_view relative) const;
    void socket(std::string_view relative) const;
    void chmod(std::string_view relative, mode_t mode) const;
    /// Mounts the directory `source` on `relative` (made as needed). Only in a process that has
    /// called EnterPrivateMounts, so that the mount vanishes with it.
    void bindMount(const std::string& source, std::string_view relative) const;
    /// Mounts an empty in-memory file system on `relative` (made as needed), likewise.
    void mountMemoryFileSystem(std::string_view relative) const;

    /// Makes `levels` directories named `directoryName`, each inside the previous, starting below
    /// `relative`, and calls `fillLevel` with each one's descriptor and depth (1 for the first).
    /// Works at any depth because every level is made relative to its parent.
    void nest(std::string_view relative, std::size_t levels, std::string_view directoryName,
              const std::function<void(int directory, std::size_t depth)>& fillLevel) const;
#endif

  private:
    /// Makes the parent directories of `relative` and returns its full path.
    std::string withParents(std::string_view relative) const;

    std::string root_;
};

/// What to hand std::filesystem for the (UTF-8) `path`: on Windows its extended-length form, so
/// that paths of any length and names with a trailing dot or blank work.
std::filesystem::path FileSystemPath(const std::string& path);

/// Makes the symbolic link `link` to `target`, a directory link when `toDirectory`.
void MakeSymbolicLink(const std::string& target, const std::string& link, bool toDirectory);

#ifndef _WIN32
/// Creates an empty file `name` in the open directory `directory`.
void TouchAt(int directory, const std::string& name);
/// Creates the directory `name` in the open directory `directory`.
void MkdirAt(int directory, const std::string& name);

/// Gives the calling process, a forked child, mounts of its own that never reach the rest of the
/// system. Returns why it cannot (not root, no mount namespaces), or "" once done.
std::string EnterPrivateMounts();
#endif

/// Removes `path` and everything below it without following links, so that neither path length
/// nor depth matters; on POSIX directories without permissions are opened up first.
void RemoveTree(const std::string& path);

/// The paths of `list`, as owned strings, for comparing with an expected listing.
std::vector<std::string> Paths(const FileList& list);

}  // namespace kobrana::testing
