#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "listing/file_list.h"

namespace kobrana::testing {

/// A fresh temporary directory that the test fills from a few declarative lines and that removes
/// itself, however deep it has grown, when it goes out of scope.
class FixtureTree {
  public:
    FixtureTree();
    ~FixtureTree();
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    /// The temporary directory, without a trailing '/'.
    const std::string& root() const { return root_; }
    /// `relative` below the root ("" is the root itself).
    std::string path(std::string_view relative) const;
    /// Each of `relatives` below the root, in the given order: an expected listing.
    std::vector<std::string> paths(std::initializer_list<std::string_view> relatives) const;

    /// One entry per line: "a/b/" makes directories, "a/x.txt" a file (parents made as needed),
    /// "link -> target" a symbolic link, "pipe |" a FIFO.
    void build(std::initializer_list<std::string_view> lines) const;

    void mkdirs(std::string_view relative) const;
    void touch(std::string_view relative) const;
    void symlink(std::string_view target, std::string_view relative) const;
    void fifo(std::string_view relative) const;
    void socket(std::string_view relative) const;
    void chmod(std::string_view relative, mode_t mode) const;
    void remove(std::string_view relative) const;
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

  private:
    std::string root_;
};

/// Creates an empty file `name` in the open directory `directory`.
void TouchAt(int directory, const std::string& name);
/// Creates the directory `name` in the open directory `directory`.
void MkdirAt(int directory, const std::string& name);

/// Gives the calling process, a forked child, mounts of its own that never reach the rest of the
/// system. Returns why it cannot (not root, no mount namespaces), or "" once done.
std::string EnterPrivateMounts();

/// Removes `path` and everything below it without following links, one level at a time, so that
/// neither path length nor depth matters; directories without permissions are opened up first.
void RemoveTree(const std::string& path);

/// The paths of `list`, as owned strings, for comparing with an expected listing.
std::vector<std::string> Paths(const FileList& list);

}  // namespace kobrana::testing
