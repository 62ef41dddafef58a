# Installs the Debian packages in scripts/packages.txt that are not installed yet; the one package list of
# scripts/play and scripts/test. Source it and call ez_install_packages.

# ez_missing_packages: prints, one a line, the listed packages that dpkg does not have installed.
ez_missing_packages() {
    local list="$EZ_ROOT/scripts/packages.txt" wanted installed
    wanted="$(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$list" | sort -u)"
    # dpkg-query fails, on stderr, for packages it has never heard of; those are missing too.
    # shellcheck disable=SC2086
    installed="$({ dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' $wanted 2>/dev/null || true; } |
        awk '$2 == "ii" { print $1 }' | sort -u)"
    comm -23 <(printf '%s\n' "$wanted") <(printf '%s\n' "$installed")
}

# ez_install_packages: installs what is missing, as root directly and through sudo otherwise.
# `apt-get update` runs only when something is missing, so a machine that has everything needs no network.
ez_install_packages() {
    command -v dpkg-query >/dev/null || ez_fail "dpkg-query not found: Exit Zone builds on Debian 12"
    local missing
    mapfile -t missing < <(ez_missing_packages)
    if ((${#missing[@]} == 0)); then
        ez_stage "packages: all $(grep -cv -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$EZ_ROOT/scripts/packages.txt") installed"
        return 0
    fi
    local sudo=()
    if ((EUID != 0)); then
        command -v sudo >/dev/null || ez_fail "not root and no sudo: install as root: apt-get install ${missing[*]}"
        sudo=(sudo)
    fi
    ez_stage "packages: installing ${missing[*]}${sudo:+ (through sudo)}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q </dev/null || ez_fail "apt-get update"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" \
        </dev/null || ez_fail "apt-get install ${missing[*]}"
    mapfile -t missing < <(ez_missing_packages)
    ((${#missing[@]} == 0)) || ez_fail "still not installed: ${missing[*]}"
}
