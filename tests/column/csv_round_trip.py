#!/usr/bin/env python3
"""Reads a saved file list with Python's csv module and checks it against what was listed.

Usage: csv_round_trip.py TABLE EXPECTED

EXPECTED is JSON: a list of rows, each the three columns' cells and then either the path whose
facts the row must give (checked against os.stat) or null for empty facts.
"""
import csv
import json
import os
import sys
import time


def main():
    table, expected_file = sys.argv[1:3]
    with open(expected_file, encoding="utf-8") as f:
        expected = json.load(f)
    with open(table, "rb") as f:
        raw = f.read()
    problems = []
    if not raw.startswith(b"\xef\xbb\xbf"):
        problems.append("no byte order mark")
    if raw.replace(b"\r\n", b"").count(b"\n") != 0:
        problems.append("a line ends in a bare LF")
    with open(table, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f, strict=True))
    if rows[0] != ["文件名", "文件路径", "文件名=文件路径", "大小", "修改时间"]:
        problems.append(f"header {rows[0]!r}")
    rows = rows[1:]
    if len(rows) != len(expected):
        problems.append(f"{len(rows)} rows, expected {len(expected)}")
    for number, (row, want) in enumerate(zip(rows, expected), start=1):
        cells, facts_of = want[:3], want[3]
        if facts_of is None:
            facts = ["", ""]
        else:
            st = os.stat(facts_of)
            facts = [str(st.st_size),
                     time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(st.st_mtime))]
        if row != cells + facts:
            problems.append(f"row {number}: {row!r}, expected {cells + facts!r}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
