#!/bin/sh
# Pictures of the real window under Xvfb, to look at by eye: on screens of several sizes at
# several scale factors, with and without a window manager, and in the states the status bar
# speaks of. Writes PNG files and a list of the window's geometry into OUTDIR.
# Usage: window-pictures.sh [PROGRAM] [OUTDIR]   (defaults: build/app/kobrana, build/pictures)
set -eu
cd "$(dirname "$0")/.."

program="${1:-build/app/kobrana}"
out="${2:-build/pictures}"
sh scripts/install-deps.sh pictures
if [ ! -x "$program" ]; then
    echo "window-pictures.sh: $program is not built; run 'make build' first" >&2
    exit 1
fi
mkdir -p "$out"
work=$(mktemp -d)
fixture="$work/照片"
mkdir -p "$fixture/春节 2013" "$work/other"
: >"$fixture/春节 2013/全家福.jpg"
: >"$fixture/烟花.JPG"
: >"$work/other/年度预算.xlsx"
server=""
manager=""
app=""
stop() {
    for process in $app $manager $server; do kill "$process" 2>/dev/null || true; done
    app=""
    manager=""
    server=""
}
trap 'stop; rm -rf "$work"' EXIT

# Starts a server of the screen size $1 (WxH), with a window manager when $2 is "wm".
start_server() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
    server=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
    if [ "$2" = wm ]; then
        openbox >/dev/null 2>&1 &
        manager=$!
        sleep 0.5
    fi
}

. scripts/x11-helpers.sh

# Starts the program at scale $1 with the remaining arguments and prints its window's id.
start_program() {
    scale=$1
    shift
    QT_SCALE_FACTOR="$scale" "$program" "$@" >/dev/null 2>&1 &
    app=$!
    window=$(wait_for_window '^Marvessa1\.0\.20131114$') || {
        echo "window-pictures.sh: the window did not appear" >&2
        exit 1
    }
    sleep 0.5
    echo "$window"
}

picture() {
    import -window root "$out/$1.png"
    geometry=$(xdotool getwindowgeometry "$2" | tr '\n' ' ')
    echo "$1: screen $3 $geometry" >>"$out/geometry.txt"
}

: >"$out/geometry.txt"
for manager_wanted in none wm; do
    for case in "1280x800 1" "1280x800 2" "1366x768 1.5" "1024x600 1" "1920x1080 1" "2560x1440 2"; do
        size=${case% *}
        scale=${case#* }
        start_server "$size" "$manager_wanted"
        window=$(start_program "$scale" "$fixture")
        picture "fit-$size-scale-$scale-$manager_wanted" "$window" "$size"
        stop
    done
done

# The status bar's texts, at scale 1 with the window manager. Coordinates are the controls'
# centres in the window, as in screenshot.sh.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
start_server 1280x800 wm
window=$(start_program 1)
click "$window" 753 74
sleep 0.3
picture "status-no-directory" "$window" 1280x800
stop

start_server 1280x800 wm
window=$(start_program 1 "$fixture")
click "$window" 230 75
click "$window" 753 74
sleep 0.5
click "$window" 57 74
dialog=$(wait_for_window '^选择存储目录$')
sleep 0.5
picture "folder-dialog" "$dialog" 1280x800
xdotool windowfocus --sync "$dialog"
# Typed in ASCII: xdotool types Chinese characters unreliably.
xdotool type --delay 10 "$work/other"
xdotool key Return
sleep 1
picture "status-directory-changed" "$window" 1280x800
click "$window" 110 467
sleep 1
picture "link-failure-box" "$window" 1280x800
stop

# Greyed controls during a long run: the whole file system, with its subdirectories.
start_server 1280x800 wm
window=$(start_program 1 /)
click "$window" 230 75
click "$window" 753 74
sleep 0.2
picture "greyed-during-run" "$window" 1280x800
sleep 10
picture "after-run" "$window" 1280x800
stop
echo "window-pictures.sh: pictures in $out"
