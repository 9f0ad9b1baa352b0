#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages (only what
# is missing), then configures and builds into ./build. Sourced by run.sh and
# test.sh; safe to run again.
set -euo pipefail

MARENTIX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
MARENTIX_BUILD="${MARENTIX_BUILD:-$MARENTIX_ROOT/build}"

# Build tools, Qt with its own translations (the buttons and dialogs Qt
# draws, in the user's language), libical (the desktop calendar's
# iCalendar files) and libphonenumber (numbers read by each country's rules).
MARENTIX_PACKAGES=(
    cmake ninja-build g++ pkg-config ccache lld
    qt6-base-dev qt6-serialport-dev qt6-multimedia-dev qt6-svg-dev qt6-translations-l10n libical-dev libphonenumber-dev
    fonts-dejavu-core
)
# Programs the tests and the simulated phone use: independent AT clients and a
# second SMS codec to check our work against, the phone-number library's
# Python port (a second reading of the numbers), socat for pseudo-terminal pairs;
# a virtual screen with a small window manager and a pointer driver for the
# tests of real drags (xvfb, xauth, twm, xdotool); Clang, with which the
# suite also compiles the tree (tests/compilers).
MARENTIX_TEST_PACKAGES=(
    python3 python3-gammu gammu gsm-utils socat obexftp
    python3-vobject python3-icalendar python3-mido poppler-utils tidy chromium fonts-liberation
    python3-ldap python3-phonenumbers khard abook khal vdirsyncer
    xvfb xauth twm xdotool
    clang
)

marentix_missing_packages() {
    local missing=() p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    echo "${missing[@]:-}"
}

marentix_install_packages() {
    local missing
    missing="$(marentix_missing_packages "$@")"
    [ -z "$missing" ] && return 0
    echo "Installing: $missing"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null; then sudo="sudo"; else
            echo "Missing packages ($missing) and not root: install them and run again." >&2
            return 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    $sudo apt-get install -y --no-install-recommends $missing
}

marentix_build() {
    export CCACHE_BASEDIR="$MARENTIX_ROOT" CCACHE_NOHASHDIR=1
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    if [ ! -f "$MARENTIX_BUILD/build.ninja" ]; then
        cmake -S "$MARENTIX_ROOT" -B "$MARENTIX_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}"
    fi
    cmake --build "$MARENTIX_BUILD" -j"${MARENTIX_JOBS:-$(nproc)}"
}
