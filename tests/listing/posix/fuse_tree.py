#!/usr/bin/python3
"""Serves a small tree over FUSE for the scan tests, with what real file systems rarely show on
demand: directories that report one inode, and directories whose listing is slow.

Usage: fuse_tree.py MOUNTPOINT ENTRY...
  dir:PATH:INODE      a directory reporting INODE
  file:PATH           an empty file
  slow:PATH:SECONDS   reading the directory PATH takes SECONDS
"""
import errno
import stat
import sys
import time

import fusepy


class Tree(fusepy.Operations):
    def __init__(self, entries):
        self.directories = {"/": 1}
        self.files = set()
        self.delays = {}
        for entry in entries:
            kind, path, *rest = entry.split(":")
            if kind == "dir":
                self.directories[path] = int(rest[0])
            elif kind == "file":
                self.files.add(path)
            elif kind == "slow":
                self.delays[path] = float(rest[0])
        self.next_file_inode = 1 << 20

    def getattr(self, path, fh=None):
        if path in self.directories:
            return {"st_mode": stat.S_IFDIR | 0o755, "st_nlink": 2,
                    "st_ino": self.directories[path]}
        if path in self.files:
            return {"st_mode": stat.S_IFREG | 0o644, "st_nlink": 1, "st_size": 0,
                    "st_ino": (1 << 20) + sorted(self.files).index(path)}
        raise fusepy.FuseOSError(errno.ENOENT)

    def readdir(self, path, fh):
        time.sleep(self.delays.get(path, 0))
        prefix = path.rstrip("/") + "/"
        names = [p[len(prefix):] for p in list(self.directories) + list(self.files)
                 if p.startswith(prefix) and "/" not in p[len(prefix):] and p != prefix]
        return [".", ".."] + names


if __name__ == "__main__":
    fusepy.FUSE(Tree(sys.argv[2:]), sys.argv[1], foreground=True, use_ino=True, nothreads=False)
