#!/usr/bin/env bash
# Two real games on two devices of a private network, each on a virtual display of its own: one hosts, the other
# joins, both stand idle in Level 1 until the game is over, return to the menu and quit there with status 0.
# Usage: run-two-games.sh GAME WORKDIR. Each game keeps its home and saved record in WORKDIR/host or WORKDIR/join,
# which stay for the caller to read. Exit status 77: a tool or the private network is missing (skipped).
set -euo pipefail
if [[ -z "${EZ_TWO_GAMES_INSIDE:-}" ]]; then
    unshare --net --mount true 2>/dev/null || { echo "SKIP: this system allows no namespaces of our own" >&2; exit 77; }
    EZ_TWO_GAMES_INSIDE=1 exec unshare --net --mount bash "$0" "$@"
fi
game=$1
work=$2
here=$(dirname "$0")
source "$here/virtual-display.sh"
source "$here/../support/private-network.sh"
make_private_network || { echo "SKIP: cannot make a private network here" >&2; exit 77; }
private_displays || { echo "SKIP: cannot give the displays a folder of their own here" >&2; exit 77; }

declare -A pid display window
names=(host join)
for n in 1 2; do
    name=${names[n - 1]}
    mkdir -p "$work/$name/data"
    display[$name]=":$n"
    start_display "$n" ip netns exec "d$n"
    ip netns exec "d$n" env -i PATH=/usr/bin:/bin HOME="$work/$name" XDG_DATA_HOME="$work/$name/data" \
        DISPLAY="${display[$name]}" "${sanitizer_settings[@]}" "$game" >"$work/$name.log" 2>&1 &
    pid[$name]=$!
done

# The main menu's play tab is open from the start; its host and join buttons sit at the foot of its panel, which
# is 700 units wide, 90 from the right edge and 140 below the middle. The first record is saved as the menu opens.
for name in "${names[@]}"; do
    wait_for "$work/$name.log" "[CloudSaveManager] All saves completed!" 30
    window[$name]=$(game_window "${display[$name]}")
done
# A press is clicked again only until the game shows it took it: a second press on JOIN would fall on the
# DISCONNECT button that takes its place while the search runs.
level="[GameManager] Scene loaded: Level 1"
click_until "$work/host.log" "[NetworkUI] Starting host on" 2 "${display[host]}" "${window[host]}" 1 -595 0.5 -245
wait_for "$work/host.log" "$level" 15
click_until "$work/join.log" "[Discovery] Listening on port" 2 "${display[join]}" "${window[join]}" 1 -285 0.5 -245
wait_for "$work/join.log" "$level" 20
echo "both in Level 1 after $SECONDS s"

# Nobody moves: the enemies bring both down, the offer of a second chance runs out, and game over returns both.
# Game time runs slower than the clock on a busy machine (a frame counts 0.1 s at most), hence the margin.
for name in "${names[@]}"; do wait_for "$work/$name.log" "[GameManager] Scene loaded: Main Menu" 180 2; done
echo "both back in the menu after $SECONDS s"

sleep 1  # the main panel's buttons pop up; QUIT is the last, at the foot of the left column
quitting="[GameManager] Quitting application"
for name in "${names[@]}"; do
    click_until "$work/$name.log" "$quitting" 2 "${display[$name]}" "${window[$name]}" 0 569 0.5 -320
done
status=0
for name in "${names[@]}"; do ends_with_zero "${pid[$name]}" 10 "the $name game, after QUIT," || status=1; done
exit $status
