#!/usr/bin/env bash
# What the scripts decide to install, read from a fake package record: never
# from command names, which a shell function, an alias or a stray file on the
# PATH can answer for a package that is missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"

record="$(mktemp -d)"
trap 'rm -rf "$record"' EXIT
package() { printf 'Package: %s\nStatus: %s\nMaintainer: nobody\nArchitecture: amd64\nVersion: 1\nDescription: fake\n\n' "$1" "$2"; }
{
    package cmake 'install ok installed'
    package xvfb 'install ok half-configured'
    package wine64 'deinstall ok config-files'
    package imagemagick 'install ok unpacked'
} >"$record/status"

# What is on the PATH must not count: a program named wine, an alias, and
# (from common.sh) a function named wine.
mkdir "$record/bin"
printf '#!/bin/sh\n' >"$record/bin/wine"
chmod +x "$record/bin/wine"
PATH="$record/bin:$PATH"
shopt -s expand_aliases
alias xvfb=true
[[ "$(type -t wine)" == function ]] || { echo "FAIL: common.sh no longer defines a wine function"; exit 1; }

export QUELLTIDE_DPKG_ADMINDIR="$record" QUELLTIDE_INSTALL_DRY_RUN=1
expect 'would install: wine' ensure_packages wine
expect '' ensure_packages cmake
expect 'would install: imagemagick wine wine64 xvfb' ensure_packages cmake wine wine64 xvfb imagemagick
expect 'would install: g++' ensure_packages g++ cmake g++
((failures == 0))
