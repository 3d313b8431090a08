#!/usr/bin/python3
"""Closes the window, and presses 退出, during a run whose read does not return, and checks that
the program ends within a second of it each time. The read is one the kernel still holds: the
share's server is stopped, so the request waits in the kernel, as on a share that went away.
Exits 77 (skipped) where FUSE cannot mount.

Usage: close_during_run.py APP FUSE_TREE_SCRIPT
"""
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

APP, FUSE_TREE = sys.argv[1], sys.argv[2]
LIMIT = 1.0


def skip(reason):
    print(reason)
    sys.exit(77)


def main():
    if not os.access("/dev/fuse", os.R_OK | os.W_OK):
        skip("/dev/fuse cannot be opened")
    try:
        import fusepy  # noqa: F401  the share's server needs it
    except ImportError:
        skip("python3-fusepy is not installed")
    failures = []
    with tempfile.TemporaryDirectory() as work:
        share = os.path.join(work, "share")
        os.mkdir(share)
        server = subprocess.Popen(["/usr/bin/python3", FUSE_TREE, share, "dir:/d:100",
                                   "file:/d/a.txt"], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 10
            while not os.path.isdir(os.path.join(share, "d")):
                if time.monotonic() > deadline or server.poll() is not None:
                    skip("the FUSE share did not mount")
                time.sleep(0.05)
            os.kill(server.pid, signal.SIGSTOP)
            for how in ("close", "exit"):
                environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
                app = subprocess.Popen([APP, share, how], env=environment,
                                       stdout=subprocess.PIPE, text=True)
                # A window whose own thread is held in the read never gets to close.
                ready, _, _ = select.select([app.stdout], [], [], 10)
                line = app.stdout.readline() if ready else ""
                closed = time.monotonic()
                try:
                    code = app.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    app.kill()
                    code = app.wait()
                took = time.monotonic() - closed
                print(f"{how}: the program ended {took:.3f} s after it, with {code}")
                if line.strip() != "closing" or took > LIMIT or code != 0:
                    failures.append(how)
        finally:
            os.kill(server.pid, signal.SIGCONT)
            subprocess.run(["fusermount", "-u", "-z", share], stderr=subprocess.DEVNULL)
            server.kill()
            server.wait()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
