#!/usr/bin/env bash
# Runs the GoogleTest cases that only a user who may not write read-only files
# can check, in Windows test programs under Wine: as the current user, or,
# when that is root (whom Wine lets write anything), as nobody, with a Wine
# prefix and copies of the programs of nobody's own.
#
#   run_unprivileged.sh FILTER PROGRAM.exe... [-- FILE...]
#
# FILEs are further files the programs need beside them (a program they start).
# DISPLAY must name a display that nobody may use (a local Xvfb does).
set -euo pipefail

filter="$1"
shift
programs=()
companions=()
while (($#)); do
    [[ "$1" == -- ]] && { shift; companions=("$@"); break; }
    programs+=("$1")
    shift
done

run_all() {
    local status=0 program
    for program in "$@"; do
        "${run_as[@]}" setarch -R wine "$program" --gtest_brief=1 --gtest_filter="$filter" || status=1
    done
    return "$status"
}

if ((EUID != 0)); then
    run_as=(env)
    run_all "${programs[@]}"
    exit
fi

user=nobody
uid="$(id -u "$user")"
gid="$(id -g "$user")"
# Somewhere nobody can reach whatever folder the build is in; kept between
# runs, so that the prefix is made once per machine.
home="${TMPDIR:-/tmp}/quelltide-wine-$user"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$home"
chown "$uid:$gid" "$home"
cp "${programs[@]}" "${companions[@]}" "$work/"
chmod -R a+rX "$work"

run_as=(setpriv --reuid="$uid" --regid="$gid" --clear-groups
        env HOME="$home" WINEPREFIX="$home/prefix" USER="$user" LOGNAME="$user")
# The user's own server, started detached from our output so that nothing
# waits for it, and stopped at the end.
trap '"${run_as[@]}" wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
if [[ ! -f "$home/prefix/.quelltide-ready" ]]; then
    rm -rf "$home/prefix"
    "${run_as[@]}" setarch -R wine wineboot -i </dev/null >/dev/null 2>&1
    "${run_as[@]}" wineserver -w
    "${run_as[@]}" touch "$home/prefix/.quelltide-ready"
fi
"${run_as[@]}" wineserver -p </dev/null >/dev/null 2>&1

copies=()
for program in "${programs[@]}"; do copies+=("$work/$(basename "$program")"); done
run_all "${copies[@]}"
