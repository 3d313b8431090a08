#!/usr/bin/python3
"""Finds the path column's open context menu over AT-SPI, as a screen reader does: its entries
must be menu items with their names and states, and one of them, activated by the client, must
do what it says (全选 selects the whole column).

Usage: column_menu.py APP DIRECTORY   (inside its own D-Bus session and X display)
"""
import os
import subprocess
import sys
import time

import pyatspi

from atspi_client import find_application, start_application

APP, DIRECTORY = sys.argv[1], sys.argv[2]
ENTRIES = ["撤销", "重做", "剪切", "复制", "粘贴", "删除", "全选", "复制全部", "保存为…",
           "全部保存为 CSV…", "自动换行"]


def every(accessible, role, found):
    """Every object of `role` below `accessible`, in the tree's order."""
    if accessible.getRole() == role:
        found.append(accessible)
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            every(child, role, found)
    return found


def menu_items(application, deadline):
    while time.monotonic() < deadline:
        application.clear_cache()
        items = every(application, pyatspi.ROLE_MENU_ITEM, [])
        if any(item.name == "复制全部" for item in items):
            return items
        time.sleep(0.1)
    return []


def sensitive(item):
    return item.getState().contains(pyatspi.STATE_SENSITIVE)


def check_menu(application, failures):
    items = menu_items(application, time.monotonic() + 20)
    names = [item.name for item in items]
    if names != ENTRIES:
        failures.append(f"the menu's items are {names}, not {ENTRIES}")
        return
    by_name = dict(zip(names, items))
    # Nothing is selected and nothing was edited: these have nothing to act on.
    for name in ["撤销", "重做", "剪切", "复制", "删除"]:
        if sensitive(by_name[name]):
            failures.append(f"{name} is offered with nothing to act on")
    for name in ["全选", "复制全部", "保存为…", "全部保存为 CSV…", "自动换行"]:
        if not sensitive(by_name[name]):
            failures.append(f"{name} is reported greyed")
    if not by_name["自动换行"].getState().contains(pyatspi.STATE_CHECKED):
        failures.append("自动换行 is not reported ticked, though the columns wrap")

    select_all = by_name["全选"].queryAction()
    if select_all.nActions < 1:
        failures.append("全选 offers no action")
        return
    select_all.doAction(0)
    column = next((text for text in every(application, pyatspi.ROLE_TEXT, [])
                   if text.name == "文件路径"), None)
    if column is None:
        failures.append("the path column was not found")
        return
    text = column.queryText()
    deadline = time.monotonic() + 5
    while text.getNSelections() == 0 and time.monotonic() < deadline:
        time.sleep(0.05)
    whole = (0, text.characterCount)
    if text.getNSelections() != 1 or tuple(text.getSelection(0)) != whole:
        failures.append(f"全选 did not select the whole column: "
                        f"{[tuple(text.getSelection(i)) for i in range(text.getNSelections())]}")


def main():
    app = start_application(APP, DIRECTORY, stdout=subprocess.PIPE, text=True)
    failures = []
    try:
        application = find_application(os.path.basename(APP), time.monotonic() + 20)
        if application is None:
            print("the window never showed on the accessibility bus")
            return 1
        check_menu(application, failures)
        closed = app.stdout.readline().strip() if not failures else ""
        if not failures and closed != "the menu closed":
            failures.append("the menu stayed open after its entry was activated")
    finally:
        app.kill()
        app.wait(timeout=30)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
