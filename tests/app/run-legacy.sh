#!/usr/bin/env bash
# The single-player arena as a real program on a virtual display: a few seconds of moving, aiming, firing and
# dashing by keyboard, then SIGTERM, which it must answer by quitting with status 0.
# Usage: run-legacy.sh PROGRAM WORKDIR (its home, log and display files). Exit status 77: a tool is missing.
set -euo pipefail
if [[ -z "${EZ_LEGACY_INSIDE:-}" ]]; then  # network and mount namespaces of its own
    unshare --net --mount true 2>/dev/null || { echo "SKIP: this system allows no namespaces of our own" >&2; exit 77; }
    EZ_LEGACY_INSIDE=1 exec unshare --net --mount bash "$0" "$@"
fi
program=$1
work=$2
source "$(dirname "$0")/virtual-display.sh"
ip link set lo up  # the arena needs no network: it has loopback only
private_displays || { echo "SKIP: cannot give the display a folder of its own here" >&2; exit 77; }

mkdir -p "$work/data"
display=:1
start_display 1
env -i PATH=/usr/bin:/bin HOME="$work" XDG_DATA_HOME="$work/data" DISPLAY="$display" "${sanitizer_settings[@]}" \
    "$program" >"$work/legacy.log" 2>&1 &
game=$!
window=$(game_window "$display")
# No window manager runs, so the keyboard goes to the window under the pointer.
DISPLAY=$display xdotool mousemove --window "$window" 900 300
for keys in "w d" "Shift_L" "s a" "space" "Right Up" "Shift_L"; do
    # shellcheck disable=SC2086
    DISPLAY=$display xdotool keydown $keys sleep 0.6 keyup $keys
done
kill -0 "$game" || { echo "the arena ended by itself: $(tail -n 15 "$work/legacy.log")" >&2; exit 1; }
kill -TERM "$game"
ends_with_zero "$game" 10 "the arena, after SIGTERM,"
