# What the tests of the packaged program under Wine share: Wine's environment as a player's, a
# prefix and an X server of the test's own, and failing with Wine's log and a picture of the screen.
# Sourced; inside, the test sets $work, its own folder. $source_tree is the tree the tests are in.
source_tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$source_tree/scripts/lib/wine.sh"
. "$source_tree/scripts/lib/x11-windows.sh"

fail() {
    echo "FAIL: $*"
    tail -20 "$work/wine.log" 2>/dev/null || true
    import -window root "$work/failure.png" 2>/dev/null && cp "$work/failure.png" "${FAILURE_SHOT:-/dev/null}" || true
    exit 1
}

# The packaged program as a player runs it: none of the build's Qt or MinGW folders, nor the tests'
# Qt settings. Qt's dialogs follow Windows' language, which Wine takes from the locale: the titles
# that the scripts look for are English.
as_a_player_runs_it() {
    unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM QT_QPA_PLATFORM_PLUGIN_PATH LANGUAGE
    export LC_ALL=C.UTF-8
}

# Makes the Wine prefix $WINEPREFIX if there is none yet, and waits until Wine's server has ended.
make_wine_prefix() {
    if [ ! -d "$WINEPREFIX" ]; then
        echo "making a Wine prefix (about a minute)"
        wine wineboot --init >/dev/null 2>&1
    fi
    wineserver --wait
}

# The player's Documents folder as a Windows path and as a path here, made a folder of the prefix's
# own, empty, as a Windows player's is (Wine links it to HOME). Sets documents_win and documents.
give_the_player_documents() {
    documents_win="$(wine cmd /c echo "%USERPROFILE%" 2>/dev/null | tr -d '\r')\\Documents"
    documents=$(winepath -u "$documents_win" 2>/dev/null)
    documents=${documents%/}
    rm -f "$documents" 2>/dev/null || true
    mkdir -p "$documents"
}

# Saves the game that shows window $1 with a bare name typed in its save dialog, which must land as
# $2 (a path here) within 5 seconds.
save_with_a_bare_name() {
    local save
    keys_to "$1" ctrl+s
    save=$(wait_for_window "Save As" 30) || fail "no save dialog"
    type_to "$save" "$(basename "$2")"
    keys_to "$save" Return
    for _ in $(seq 50); do
        [ -f "$2" ] && return 0
        sleep 0.1
    done
    fail "nothing saved at $2; saved instead: $(find "$work" -name "$(basename "$2")" 2>/dev/null | head -3)"
}

# The first half of a test of a packaged program: a work folder of its own, removed at the end with
# every Wine process of its prefix, and that prefix a copy of a made one when one is given (which
# spares the minute of a first start); then the script again as "SCRIPT --inside FILE WORK" on a
# virtual X server of its own, at a desktop's depth.
#   on_own_prefix_and_x_server SCRIPT NAME FILE [TEMPLATE]   (NAME names the work folder)
on_own_prefix_and_x_server() {
    local script=$1 name=$2 file template work
    file=$(realpath "$3")
    template=${4:+$(realpath "$4")}
    work=$(mktemp -d "${TMPDIR:-/tmp}/brisvale-$name-XXXXXX")
    # (Expanded now: the trap runs after this function has returned.)
    # shellcheck disable=SC2064
    trap "wineserver -k 2>/dev/null || true; rm -rf '$work'" EXIT
    export WINEPREFIX=$work/prefix
    if [ -n "$template" ]; then
        cp -a "$template" "$WINEPREFIX"
        rm -f "$WINEPREFIX/.brisvale-ready"
    fi
    xvfb-run --auto-servernum --server-args="-screen 0 $(test_screen) -noreset" \
        "$script" --inside "$file" "$work"
}
