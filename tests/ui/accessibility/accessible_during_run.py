#!/usr/bin/python3
"""Questions the main window over AT-SPI while a long run goes on, as a screen reader does: one
button's state, a label's text, and a walk of the whole accessible tree. Fails when an answer
takes longer than a screen reader can wait, or reports a greyed state that is not the true one.

Usage: accessible_during_run.py APP DIRECTORY   (inside its own D-Bus session and X display)
"""
import os
import sys
import time

import pyatspi

from atspi_client import find_application, start_application

APP, DIRECTORY = sys.argv[1], sys.argv[2]
QUERY_LIMIT = 0.2
WALK_LIMIT = 1.0


def walk(accessible, found):
    """Every object below `accessible` with its name, role and states, as a reader takes them."""
    found.append((accessible.name, accessible.getRoleName(),
                  accessible.getState().contains(pyatspi.STATE_SENSITIVE)))
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            walk(child, found)
    return found


def find(accessible, name, role):
    if accessible.name == name and accessible.getRole() == role:
        return accessible
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            hit = find(child, name, role)
            if hit is not None:
                return hit
    return None


def timed(what, accessible):
    """`what()` and how long it took, asked of the window itself rather than of a cache."""
    accessible.clear_cache()
    start = time.monotonic()
    result = what()
    return result, time.monotonic() - start


def main():
    app = start_application(APP, DIRECTORY)
    failures = []
    try:
        application = find_application(os.path.basename(APP), time.monotonic() + 20)
        if application is None:
            print("the window never showed on the accessibility bus")
            return 1
        generate = find(application, "生成", pyatspi.ROLE_PUSH_BUTTON)
        exit_button = find(application, "退出", pyatspi.ROLE_PUSH_BUTTON)
        slogan = find(application, "我为人人,人人为我 -》 点击进入", pyatspi.ROLE_LABEL)
        if None in (generate, exit_button, slogan):
            print("the window's controls were not found")
            return 1
        deadline = time.monotonic() + 10
        while generate.getState().contains(pyatspi.STATE_SENSITIVE):
            if time.monotonic() > deadline:
                print("the run never started")
                return 1
            time.sleep(0.05)
        time.sleep(0.3)  # well into the run

        try:
            ask_during_run(application, generate, exit_button, slogan, failures)
        except Exception as error:  # the window went while it was being asked
            failures.append(f"asking failed: {error}")
        if app.poll() is not None:
            failures.append("the run ended before the questions did: it is too short to tell")
    finally:
        app.wait(timeout=60)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


def ask_during_run(application, generate, exit_button, slogan, failures):
    for _ in range(3):
        state, took = timed(generate.getState, generate)
        if took > QUERY_LIMIT:
            failures.append(f"生成's state took {took:.3f} s")
        if state.contains(pyatspi.STATE_SENSITIVE):
            failures.append("生成 was reported live during the run")
        exit_state, took = timed(exit_button.getState, exit_button)
        if took > QUERY_LIMIT or not exit_state.contains(pyatspi.STATE_SENSITIVE):
            failures.append(f"退出's state took {took:.3f} s, or it was reported greyed")
        text, took = timed(lambda: slogan.name, slogan)
        if took > QUERY_LIMIT or not text.startswith("我为人人"):
            failures.append(f"the slogan's text took {took:.3f} s: {text!r}")
        objects, took = timed(lambda: walk(application, []), application)
        print(f"walked {len(objects)} objects in {took:.3f} s")
        if took > WALK_LIMIT:
            failures.append(f"walking the tree took {took:.3f} s")


if __name__ == "__main__":
    sys.exit(main())
