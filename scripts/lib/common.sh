# Shared by the scripts in scripts/: installing what is missing, building,
# and running Windows programs under Wine on a display. Source it; do not run it.

set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build"

# Debian packages the build and the tests need, by the command that shows each one is there.
REQUIRED_PACKAGES=(
    cmake:cmake ninja:ninja-build g++:g++ git:git
    x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix
    x86_64-w64-mingw32-windres:binutils-mingw-w64-x86-64
    wine:wine Xvfb:xvfb xdpyinfo:x11-utils
    clang++-14:clang-14 jq:jq
    import:imagemagick
)
REQUIRED_FILES=(
    /usr/src/googletest/CMakeLists.txt:googletest
    /usr/include/gtest/gtest.h:libgtest-dev
    /usr/include/gmock/gmock.h:libgmock-dev
    # wine64 puts no command on the PATH.
    /usr/lib/wine/wine64:wine64
    /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a:libclang-rt-14-dev
    /usr/include/benchmark/benchmark.h:libbenchmark-dev
)

# Each line with the minutes and seconds since the script started.
log() { printf '==> [%d:%02d] %s\n' $((SECONDS / 60)) $((SECONDS % 60)) "$*" >&2; }

ensure_packages() {
    local missing=() entry
    for entry in "${REQUIRED_PACKAGES[@]}"; do
        command -v "${entry%%:*}" >/dev/null 2>&1 || missing+=("${entry#*:}")
    done
    for entry in "${REQUIRED_FILES[@]}"; do
        [[ -e "${entry%%:*}" ]] || missing+=("${entry#*:}")
    done
    for entry in "$@"; do missing+=("$entry"); done
    ((${#missing[@]} == 0)) && return 0
    log "installing ${missing[*]}"
    local sudo=()
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Configures and builds a preset: everything, or what the further arguments
# to cmake --build name (--target ...).
build_preset() {
    local preset="$1"
    shift
    log "building $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" "$@"
}

# --- Wine -----------------------------------------------------------------

# QUELLTIDE_WINEPREFIX lets parallel runs keep their Wine servers apart.
export WINEPREFIX="${QUELLTIDE_WINEPREFIX:-$BUILD/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

# Debian's Wine runs without its preloader, so the kernel may put a new Wine
# process's heap where Wine must map its shared data page, and the process
# dies before it starts (about once in 5,000 starts, silently under
# WINEDEBUG=-all). Without address space randomisation the heap never lies
# there. Every Wine process these scripts start, and all that those start in
# turn, runs so; CTest's emulator does the same (cmake/mingw-w64-x86_64.cmake).
wine() { setarch -R wine "$@"; }
winepath() { setarch -R winepath "$@"; }

XVFB_PID=""

# Starts a virtual display of our own and points DISPLAY at it.
start_virtual_display() {
    local fifo
    fifo="$(mktemp -u)"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    local number
    read -r -t 30 number <"$fifo" || { rm -f "$fifo"; log "Xvfb did not start"; return 1; }
    rm -f "$fifo"
    export DISPLAY=":$number"
    log "virtual display $DISPLAY"
}

# Makes the Wine prefix if it is not ready, then starts a persistent
# wineserver with its services detached from our output, so that test runs
# neither wait for it nor pay for starting it again.
start_wine() {
    # A prefix counts as ready only once its last step has run: one that a cut
    # short run left behind is made afresh.
    if [[ ! -f "$WINEPREFIX/.quelltide-ready" ]]; then
        log "creating the Wine prefix in $WINEPREFIX"
        wineserver -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        wine wineboot -i </dev/null >/dev/null 2>&1
        wineserver -w
        # Without a window manager every modal window would cost about two seconds.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.quelltide-ready"
    fi
    # A server left over from an earlier run would keep that run's display.
    wineserver -k 2>/dev/null || true
    wineserver -p
    wine wineboot -u </dev/null >/dev/null 2>&1
}

stop_wine_and_display() {
    wineserver -k 2>/dev/null || true
    if [[ -n "$XVFB_PID" ]]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
}

# Runs the window program on the current display, brings it into a state with
# quelltide_driver (the arguments after the picture's path go to it), and saves
# a picture of its main window. The program keeps running until Wine stops.
screenshot_window() {
    local picture="$1" bin="${QUELLTIDE_WINDOWS_BIN:-$BUILD/windows/bin}" report x y width height
    shift
    report="$(mktemp)"
    wine "$bin/quelltide_driver.exe" "$bin/quelltide.exe" "$(winepath -w "$report")" "$@" </dev/null >/dev/null 2>&1 ||
        { log "the window did not come up"; return 1; }
    read -r x y width height <"$report"
    rm -f "$report"
    import -window root -crop "${width}x${height}+${x}+${y}" +repage "$picture"
}
