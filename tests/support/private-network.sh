# Two devices on a private network of their own, for tests that run real programs: network namespaces d1 and d2
# (10.78.0.1 and 10.78.0.2), each joined to one bridge. Source it from a script that has already entered a network
# and mount namespace of its own (`unshare --net --mount`), so that nothing made here touches the machine's own
# network or mounts, then call make_private_network; it fails where this system does not allow it.
make_private_network() {
    mount -t tmpfs none /run/netns 2>/dev/null || { mkdir -p /run/netns && mount -t tmpfs none /run/netns; } || return 1
    ip link set lo up || return 1
    ip link add switch up type bridge || return 1
    for n in 1 2; do
        ip netns add "d$n" &&
            ip link add "port$n" type veth peer name eth0 netns "d$n" &&
            ip link set "port$n" master switch up &&
            ip -n "d$n" address add "10.78.0.$n/24" broadcast + dev eth0 &&
            ip -n "d$n" link set lo up &&
            ip -n "d$n" link set eth0 up || return 1
    done
}
