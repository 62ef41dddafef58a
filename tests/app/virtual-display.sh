# shellcheck shell=bash
# Real programs on virtual displays, driven by synthetic mouse and keys. Source it from bash; every program it
# starts is ended when the script exits. Exit status 77 means a tool is missing, and the test is skipped.

for tool in Xvfb:xvfb xdotool:xdotool; do  # program:package
    if ! command -v "${tool%:*}" >/dev/null; then
        echo "SKIP: ${tool%:*} is not installed (package ${tool#*:})" >&2
        exit 77
    fi
done

trap 'kill -9 $(jobs -p) 2>/dev/null || true' EXIT  # whatever this script started and has not seen end

# The sanitizers' settings of this environment, as NAME=VALUE words for `env -i`: the programs start with an
# environment of their own, and a sanitizer build still reports as the tests ask.
sanitizer_settings=()
for setting in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    if [[ -n "${!setting:-}" ]]; then sanitizer_settings+=("$setting=${!setting}"); fi
done

# private_displays: gives the virtual displays a socket folder of their own, so that their numbers meet no other
# X server on this machine. Needs a mount namespace of the script's own (`unshare --mount`).
private_displays() {
    mkdir -p -m 1777 /tmp/.X11-unix && mount -t tmpfs -o mode=1777 none /tmp/.X11-unix
}

# start_display NUMBER [PREFIX...]: starts Xvfb on display :NUMBER, 1280×720, through PREFIX (say
# `ip netns exec d1`), and returns once it takes clients.
start_display() {
    local number=$1 i
    shift
    "$@" Xvfb ":$number" -nolock -nolisten tcp -screen 0 1280x720x24 2>"/tmp/.X11-unix/X$number.log" &
    for ((i = 0; i < 100; i++)); do
        DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xvfb did not start on :$number: $(cat "/tmp/.X11-unix/X$number.log")" >&2
    return 1
}

# wait_for FILE TEXT SECONDS [COUNT]: waits until FILE holds COUNT (1) lines that contain TEXT.
wait_for() {
    local file=$1 text=$2 seconds=$3 count=${4:-1} end=$((SECONDS + $3))
    while (($(grep -cF -- "$text" "$file" 2>/dev/null || true) < count)); do
        if ((SECONDS > end)); then
            echo "no '$text' (x$count) in $file after $seconds s; it ends with:" >&2
            tail -n 15 "$file" >&2
            return 1
        fi
        sleep 0.1
    done
}

# game_window DISPLAY: prints the id of the game's window.
game_window() {
    DISPLAY=$1 timeout 15 xdotool search --sync --onlyvisible --name '^Exit Zone$' | head -n 1
}

# click DISPLAY WINDOW ANCHOR-X X ANCHOR-Y Y: a left click on the point of the 1920×1080 interface canvas that
# lies X, Y units (y up) from the anchor, a fraction of the canvas. The canvas scales to the window the way the
# game's does: by the geometric mean of width and height over the reference.
click() {
    local display=$1 window=$2 WIDTH HEIGHT
    eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=')"
    local at
    at=$(awk -v w="$WIDTH" -v h="$HEIGHT" -v ax="$3" -v x="$4" -v ay="$5" -v y="$6" 'BEGIN {
        s = sqrt(w / 1920 * h / 1080)
        printf "%d %d", (ax * w / s + x) * s, h - (ay * h / s + y) * s }')
    # shellcheck disable=SC2086
    DISPLAY=$display xdotool mousemove --window "$window" $at sleep 0.2 click 1
}

# click_until LOG TEXT SECONDS DISPLAY WINDOW ANCHOR-X X ANCHOR-Y Y: clicks there until LOG holds TEXT, waiting
# SECONDS after each click; three clicks at most. A click can fall on a frame before the button takes input.
click_until() {
    local log=$1 text=$2 seconds=$3
    shift 3
    for _ in 1 2 3; do
        click "$@"
        wait_for "$log" "$text" "$seconds" 2>/dev/null && return 0
    done
    wait_for "$log" "$text" 0
}

# ends_with_zero PID SECONDS WHAT: waits up to SECONDS for the program PID, started by this script, to end, and
# says how it ended; true when that was with status 0.
ends_with_zero() {
    local pid=$1 what=$3 code=0 i
    for ((i = 0; i < $2 * 10; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "$what did not end within $2 s" >&2
        return 1
    fi
    wait "$pid" || code=$?
    echo "$what ended with status $code"
    ((code == 0))
}
