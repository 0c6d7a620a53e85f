#!/usr/bin/env bash
# The Linux release's quelltide-cli as it ships, run from its tarball: a
# static program that needs no dynamic loader and no C library of the
# machine's, which checks synthetic gta3.exe files of both builds, writes
# exactly the fields that set names, and writes nothing when set is refused.
#
#   tests/release/linux_release_test.sh TARBALL WRITE_SYNTHETIC_EXECUTABLE
#
# WRITE_SYNTHETIC_EXECUTABLE is the tests' maker of those files
# (tests/support/write_synthetic_executable.cpp).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/expect.sh"

(($# == 2)) || { echo "usage: linux_release_test.sh TARBALL WRITE_SYNTHETIC_EXECUTABLE" >&2; exit 2; }
tarball="$1" synthetic="$2"
name="$(basename "$tarball" .tar.gz)" # quelltide-VERSION-linux-x86_64
version="${name#quelltide-}"
version="${version%%-*}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tar -xzf "$tarball" -C "$work"
program="$work/$name/quelltide-cli"
game="$work/game"
mkdir "$game"

# cli ARGUMENT...: runs the unpacked program and prints its exit status; its
# output is in $work/out and $work/err.
cli() {
    local status=0
    "$program" "$@" >"$work/out" 2>"$work/err" || status=$?
    echo "$status"
}
# compare FILE FILE: "same" when the two files hold the same bytes, else "differ".
compare() { if cmp -s "$1" "$2"; then echo same; else echo differ; fi; }
# ldd_says FILE: ldd's verdict, in English whatever the caller's language.
ldd_says() { LC_ALL=C ldd "$1" 2>&1 || true; }
# elf_magic FILE: the three letters after the first byte of an ELF file.
elf_magic() { head -c 4 "$1" | tail -c 3; }

expect ELF elf_magic "$program"
expect $'\tnot a dynamic executable' ldd_says "$program"
expect 0 cli --version
expect "quelltide-cli $version" cat "$work/out"

# The builds: id, size, entry point (core/game_builds.cpp).
for build in "1.0 2383872 0x246000 0x5c1e70" "1.1 2379776 0x245000 0x5c2130"; do
    read -r id size hex_size entry_point <<<"$build"
    echo "build $id"
    "$synthetic" "$game/gta3.exe" "$id"
    cp "$game/gta3.exe" "$work/original.exe"

    expect 0 cli check "$game"
    expect "size: $size bytes ($hex_size)" sed -n 1p "$work/out"
    expect "build: GTA III $id (entry point $entry_point)" sed -n 2p "$work/out"
    # The nine pool sizes, each where its push and call expect it.
    expect 1 grep -c "^fields: the 9 pool limits have the game's code around them" "$work/out"
    expect "" cat "$work/err"

    # A name in Cyrillic goes in as UTF-8 and is written as Windows-1251.
    fields=(peds=200 vehicles=0x78 main.scm=mymain.scm "user.files=GTA3 Моды")
    "$synthetic" "$work/expected.exe" "$id" "${fields[@]}"
    expect differ compare "$work/original.exe" "$work/expected.exe"
    expect 0 cli set "$game" "${fields[@]}"
    expect "" cat "$work/out" "$work/err"
    expect same compare "$game/gta3.exe" "$work/expected.exe"

    # One text that is no integer refuses the whole command.
    expect 1 cli set "$game/gta3.exe" peds=300 vehicles=abc
    expect "quelltide-cli: $game/gta3.exe: 'abc' is not a valid integer value" cat "$work/err"
    expect same compare "$game/gta3.exe" "$work/expected.exe"
done

# In a root that holds nothing but the program and the game: no C library, no
# locale, no /etc. Only root may enter one.
if ((EUID == 0)) && chroot / true 2>/dev/null; then
    empty="$work/empty-root"
    mkdir -p "$empty/game"
    cp "$program" "$empty/"
    "$synthetic" "$empty/game/gta3.exe" 1.0
    "$synthetic" "$work/expected.exe" 1.0 peds=200
    in_empty_root() {
        local status=0
        chroot "$empty" /quelltide-cli "$@" >"$work/out" 2>"$work/err" || status=$?
        echo "$status"
    }
    expect 0 in_empty_root check /game
    expect "build: GTA III 1.0 (entry point 0x5c1e70)" sed -n 2p "$work/out"
    expect 0 in_empty_root set /game peds=200
    expect same compare "$empty/game/gta3.exe" "$work/expected.exe"
else
    echo "not root: the run in an empty root is left out"
fi
((failures == 0))
