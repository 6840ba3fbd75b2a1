# Finding the game's windows on an X server and typing into them: sourced by the scripts that drive
# the real program.

# The tests' virtual screen, from test-screen.txt beside this file.
test_screen() {
    grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/test-screen.txt"
}

# Waits up to $2 seconds (60 if not given) for a visible window whose whole title matches the
# extended regular expression $1 (a plain title matches itself), and prints its id.
# Each search is a client of the X server that comes and goes, so the server must not reset when
# its last client leaves (Xvfb -noreset): a reset drops every connection it has accepted meanwhile,
# and a program that connects as a search ends would be cut off before its first window.
wait_for_window() {
    local title=$1 seconds=${2:-60} found
    for _ in $(seq $((seconds * 10))); do
        found=$(xdotool search --onlyvisible --name "^($title)\$" 2>/dev/null | head -1 || true)
        if [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Keys, or a text typed, for one window: with no window manager, the focus is given by hand, and
# they go once the X server has given that window its input focus.
keys_to() {
    local window=$1
    shift
    xdotool windowfocus --sync "$window"
    xdotool key --delay 50 "$@"
}
type_to() {
    xdotool windowfocus --sync "$1"
    xdotool type --delay 20 "$2"
}
