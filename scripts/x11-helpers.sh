# Shell functions for the scripts that drive a real window under Xvfb; sourced, not run.

# Waits until a visible window's title matches $1 and prints its id.
wait_for_window() {
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}
