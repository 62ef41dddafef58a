# Shared by scripts/play and scripts/test: the project root, stage lines and the build settings.
# Source it; it defines functions and variables only.

EZ_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
EZ_JOBS="${EZ_JOBS:-$(nproc)}"

# ccache keeps its files inside the project (/.cache/ is ignored by git), so every clone warms its own cache.
export CCACHE_DIR="$EZ_ROOT/.cache/ccache"
export CCACHE_BASEDIR="$EZ_ROOT"

# ez_install_packages, shared by both commands.
source "$EZ_ROOT/scripts/lib/packages.sh"

EZ_START=$SECONDS

# ez_stage TEXT: one short line that says which stage starts.
ez_stage() {
    printf '==> %s\n' "$*"
}

ez_fail() {
    printf '==> FAILED: %s\n' "$*" >&2
    exit 1
}

# ez_configure DIR BUILD_TYPE [CMAKE_ARGS...]: a Ninja tree in $EZ_ROOT/DIR.
# A tree made earlier by another generator is removed first, since CMake cannot switch generators in place.
ez_configure() {
    local dir="$EZ_ROOT/$1" type="$2"
    shift 2
    if [[ -f "$dir/CMakeCache.txt" ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
        ez_stage "removing $dir: it was made by another CMake generator"
        rm -rf "$dir"
    fi
    cmake -S "$EZ_ROOT" -B "$dir" -G Ninja --log-level=WARNING -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null ||
        ez_fail "cmake could not configure $dir"
}

# ez_build DIR [TARGETS...]: builds the tree on every core.
ez_build() {
    local dir="$EZ_ROOT/$1"
    shift
    local targets=()
    (($#)) && targets=(--target "$@")
    cmake --build "$dir" -j "$EZ_JOBS" "${targets[@]}" || ez_fail "the build in $dir"
}
