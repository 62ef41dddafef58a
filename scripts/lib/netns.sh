# Runs the tests inside a private network namespace, so that no test can send a datagram onto the machine's real
# network: the namespace has only its own loopback device (127.0.0.1 and ::1), brought up here.
# As root this is `unshare -n`; otherwise `unshare -rn`, a user namespace whose root may configure that loopback.
# Source it, call ez_netns_probe once, then run commands with ez_in_netns.
#
# Where the system allows no namespace, or EZ_NO_NETNS=reason is set in the environment, EZ_NETNS_REASON
# says why, and scripts/test leaves out the tests labelled `network` (see cmake/Targets.cmake).

EZ_NETNS_CMD=()
EZ_NETNS_DESC=""
EZ_NETNS_REASON=""

ez_find_ip() {
    local candidate
    for candidate in "$(command -v ip 2>/dev/null)" /usr/sbin/ip /sbin/ip /usr/bin/ip; do
        [[ -n "$candidate" && -x "$candidate" ]] && { printf '%s\n' "$candidate"; return 0; }
    done
    return 1
}

# ez_netns_probe: sets EZ_NETNS_CMD to the command prefix that enters a fresh namespace, or EZ_NETNS_REASON.
# A busy machine can refuse a namespace for a moment, so a refusal is tried again twice before it counts.
ez_netns_probe() {
    EZ_NETNS_CMD=()
    EZ_NETNS_REASON=""
    if [[ -n "${EZ_NO_NETNS:-}" ]]; then
        EZ_NETNS_REASON="EZ_NO_NETNS is set: $EZ_NO_NETNS"
        return 1
    fi
    local attempt
    for attempt in 1 2 3; do
        ez_netns_try && return 0
        ((attempt < 3)) && sleep 1
    done
    return 1
}

ez_netns_try() {
    EZ_NETNS_REASON=""
    local ip
    ip="$(ez_find_ip)" || { EZ_NETNS_REASON="no 'ip' command (package iproute2)"; return 1; }
    command -v unshare >/dev/null || { EZ_NETNS_REASON="no 'unshare' command (package util-linux)"; return 1; }
    local unshare=(unshare --net)
    ((EUID == 0)) || unshare=(unshare --map-root-user --net)
    local cmd=("${unshare[@]}" -- bash -c '"$0" link set lo up && exec "$@"' "$ip")

    # The probe: the namespace must open, its loopback must come up, and it must hold no other device.
    local links
    if ! links="$("${cmd[@]}" "$ip" -o link show 2>&1)"; then
        EZ_NETNS_REASON="'${unshare[*]}' is not allowed here: $(printf '%s' "$links" | head -n 1)"
        return 1
    fi
    if [[ "$(printf '%s\n' "$links" | awk -F': ' '{ print $2 }' | sed 's/@.*//' | sort -u)" != "lo" ]]; then
        EZ_NETNS_REASON="'${unshare[*]}' gave a namespace with devices other than lo"
        return 1
    fi
    if ! "${cmd[@]}" "$ip" -o addr show dev lo 2>/dev/null | grep -q 'inet 127\.0\.0\.1/'; then
        EZ_NETNS_REASON="the loopback device of '${unshare[*]}' has no 127.0.0.1"
        return 1
    fi
    EZ_NETNS_CMD=("${cmd[@]}")
    EZ_NETNS_DESC="${unshare[*]}, lo up"
}

# ez_in_netns COMMAND...: runs COMMAND inside a fresh private namespace (ez_netns_probe must have succeeded).
ez_in_netns() {
    "${EZ_NETNS_CMD[@]}" "$@"
}
