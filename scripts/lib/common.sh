# Shared by the scripts in scripts/: installing what is missing, building,
# and running Windows programs under Wine on a display. Source it; do not run it.

set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build"

# Wine turns Unix file names and arguments into Windows ones through the Unix
# locale: under the POSIX locale that a fresh machine or a container starts
# with, a folder named in Cyrillic can be neither made nor opened. Whatever
# the caller's locale, everything these scripts start gets a UTF-8 one
# (C.UTF-8 is part of Debian's libc).
if [[ "$(locale charmap 2>/dev/null)" != UTF-8 ]]; then
    export LC_ALL=C.UTF-8
fi

# Debian packages, by what needs them; each script asks for the groups it uses.
# The windows preset configures its tests too, with GoogleTest's sources and
# nlohmann-json's headers.
WINDOWS_BUILD_PACKAGES=(cmake ninja-build git g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                        googletest nlohmann-json3-dev)
# imagemagick's import takes the pictures of the window.
WINE_PACKAGES=(wine wine64 xvfb imagemagick)
NATIVE_TEST_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev nlohmann-json3-dev)
# clang and its runtimes: AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer.
SANITIZER_PACKAGES=(clang-14 libclang-rt-14-dev)
BENCH_PACKAGES=(libbenchmark-dev jq)
# zip packs the release; tzdata gives its check the time zones it builds under;
# g++ and libc6-dev build the static Linux program (libstdc++.a comes with g++,
# libc.a with libc6-dev).
RELEASE_PACKAGES=(zip tzdata g++ libc6-dev)

# Each line with the minutes and seconds since the script started.
log() { printf '==> [%d:%02d] %s\n' $((SECONDS / 60)) $((SECONDS % 60)) "$*" >&2; }

# Prints, one a line, the packages among the arguments that dpkg does not
# record as installed. The decision is dpkg's own record, never a command
# name: a shell function (this file's own wine, below), an alias or a file
# elsewhere on the PATH would answer for a program that is not there.
# QUELLTIDE_DPKG_ADMINDIR reads another record (the tests' fake one).
missing_packages() {
    local record package
    record="$(dpkg-query ${QUELLTIDE_DPKG_ADMINDIR:+"--admindir=$QUELLTIDE_DPKG_ADMINDIR"} \
        -W -f='${Package} ${Status}\n' "$@" 2>/dev/null || true)"
    for package in "$@"; do
        grep -qxF "$package install ok installed" <<<"$record" || printf '%s\n' "$package"
    done
}

# Installs the packages among the arguments that are missing. With
# QUELLTIDE_INSTALL_DRY_RUN=1 it only prints "would install: ..." instead.
ensure_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@" | sort -u)
    ((${#missing[@]} == 0)) && return 0
    if [[ "${QUELLTIDE_INSTALL_DRY_RUN:-}" == 1 ]]; then
        echo "would install: ${missing[*]}"
        return 0
    fi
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

# The libFuzzer flags of a fuzz target beyond the common ones: its dictionary
# (fuzz/TARGET.dict) and the lines of fuzz/TARGET.options that are no comment.
# An options line -fork=cores spreads the target over every core of the
# machine: libFuzzer's fork mode, with a job a core, where a hang or running
# out of memory fails the run as a crash does, as they do without it.
fuzz_target_options() {
    local target="$1" line
    [[ -f "$ROOT/fuzz/$target.dict" ]] && echo "-dict=$ROOT/fuzz/$target.dict"
    [[ -f "$ROOT/fuzz/$target.options" ]] || return 0
    while IFS= read -r line; do
        [[ -z "$line" || "$line" == '#'* ]] && continue
        if [[ "$line" == -fork=cores ]]; then
            printf '%s\n' "-fork=$(nproc)" -ignore_timeouts=0 -ignore_ooms=0
        else
            printf '%s\n' "$line"
        fi
    done <"$ROOT/fuzz/$target.options"
}

# The cores a fuzz target runs on: all of the machine's when its options spread it, else one.
fuzz_target_cores() {
    if [[ -f "$ROOT/fuzz/$1.options" ]] && grep -qx -- '-fork=cores' "$ROOT/fuzz/$1.options"; then
        nproc
    else
        echo 1
    fi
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
# a picture of its main window, which must show more than one colour. The
# program keeps running until Wine stops.
screenshot_window() {
    local picture="$1" bin="${QUELLTIDE_WINDOWS_BIN:-$BUILD/windows/bin}" report x y width height
    shift
    report="$(mktemp)"
    wine "$bin/quelltide_driver.exe" "$bin/quelltide.exe" "$(winepath -w "$report")" "$@" </dev/null >/dev/null 2>&1 ||
        { log "the window did not come up"; return 1; }
    read -r x y width height <"$report"
    rm -f "$report"
    import -window root -crop "${width}x${height}+${x}+${y}" +repage "$picture"
    # The spread of the picture's grey levels: 0 for a blank one.
    local spread
    spread="$(identify -format '%[fx:standard_deviation]' "$picture")"
    [[ "$spread" != 0 ]] || { log "the picture of the window $picture is blank"; return 1; }
}
