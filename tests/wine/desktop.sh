# What the tests of the packaged program under Wine share: failing with Wine's log and a picture of
# the screen, and finding windows and typing into them on the virtual X server. Sourced; the test
# sets $work, its own folder.

fail() {
    echo "FAIL: $*"
    tail -20 "$work/wine.log" 2>/dev/null || true
    import -window root "$work/failure.png" 2>/dev/null && cp "$work/failure.png" "${FAILURE_SHOT:-/dev/null}" || true
    exit 1
}

# Waits up to $2 seconds for a visible window titled exactly $1, and prints its id.
wait_for_window() {
    local title=$1 seconds=${2:-60} found
    for _ in $(seq $((seconds * 10))); do
        found=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1 || true)
        if [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Keys go to the focused window; with no window manager, focus is given by hand.
keys_to() {
    local window=$1
    shift
    xdotool windowfocus --sync "$window"
    xdotool key --delay 50 "$@"
}
