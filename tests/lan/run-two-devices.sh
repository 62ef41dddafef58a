#!/bin/sh
# Two devices on a private network of their own: each in its own network namespace, joined by a bridge.
# Usage: run-two-devices.sh PEER-PROGRAM WORKDIR. It enters a network and mount namespace of its own first,
# so that nothing it makes touches the machine's own network or mounts.
set -eu
if [ -z "${EZ_TWO_DEVICES_INSIDE:-}" ]; then
    unshare --net --mount true 2>/dev/null || { echo "SKIP: this system allows no namespaces of our own" >&2; exit 77; }
    EZ_TWO_DEVICES_INSIDE=1 exec unshare --net --mount sh "$0" "$@"
fi
peer=$1
work=$2
# Exit status 77: this system does not allow the private network to be made (the test is skipped).
. "$(dirname "$0")/../support/private-network.sh"
make_private_network || { echo "cannot make a private network here" >&2; exit 77; }

host="" join=""
trap 'kill -9 $host $join 2>/dev/null || true' EXIT  # no device outlives the test, whatever happens

now() { date +%s.%N; }
# wait_for FILE TEXT SECONDS: waits until FILE holds the line TEXT; prints the time it took.
wait_for() {
    start=$(now)
    while ! grep -qx "$2" "$1" 2>/dev/null; do
        if [ "$(echo "$(now) - $start > $3" | bc)" = 1 ]; then echo "timeout waiting for '$2' in $1" >&2; return 1; fi
        sleep 0.05
    done
    echo "$(now) - $start" | bc
}

# Round 1: the client notices the killed host.
ip netns exec d1 "$peer" host >"$work/host1.out" 2>"$work/host1.err" &
host=$!
ip netns exec d2 "$peer" join >"$work/join1.out" 2>"$work/join1.err" &
join=$!
wait_for "$work/join1.out" connected 15 >/dev/null
wait_for "$work/host1.out" "client connected" 5 >/dev/null
kill -9 "$host"
echo "client noticed after $(wait_for "$work/join1.out" "server stopped" 8) s"
kill "$join"; wait "$join" || true

# Round 2: the host notices the killed client.
ip netns exec d1 "$peer" host >"$work/host2.out" 2>"$work/host2.err" &
host=$!
ip netns exec d2 "$peer" join >"$work/join2.out" 2>"$work/join2.err" &
join=$!
wait_for "$work/host2.out" "client connected" 15 >/dev/null
kill -9 "$join"
echo "host noticed after $(wait_for "$work/host2.out" "client disconnected" 8) s"
kill "$host"; wait "$host" || true
echo done
