#!/bin/sh
# Makes the small tree of files that the screenshots list, afresh at DIR.
# Usage: make-demo-tree.sh DIR
set -eu

tree="${1:?usage: make-demo-tree.sh DIR}"
rm -rf "$tree"
for file in \
    "notes.txt" "项目计划.txt" "report.tar.gz" "README" \
    "照片/春节 2013/全家福.jpg" "照片/春节 2013/烟花.JPG" "照片/旅行 北京/故宫.png" \
    "文档/会议纪要 2013-11.docx" "文档/年度预算.xlsx" "文档/Invoice 0042.pdf" \
    "music/Track 01 - Intro.mp3" "music/Track 02 - 夜曲.mp3"; do
    mkdir -p "$tree/$(dirname "$file")"
    : >"$tree/$file"
done
