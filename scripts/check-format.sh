#!/bin/sh
# Fails when a C++ file that git tracks is not as clang-format (Debian's, with the root's
# .clang-format) would write it, and names the files. Generated tables are checked too.
# Usage: check-format.sh
set -eu
cd "$(dirname "$0")/.."

sh scripts/install-deps.sh format
unformatted=""
for file in $(git ls-files '*.cpp' '*.h'); do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted="$unformatted $file"
done
if [ -n "$unformatted" ]; then
    echo "check-format: not as clang-format writes them (clang-format -i FILE):$unformatted" >&2
    exit 1
fi
echo "check-format: every C++ file is formatted"
