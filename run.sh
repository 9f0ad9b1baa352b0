#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds, and starts Marentix.
# Arguments after the options go to the program.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
marentix_install_packages "${MARENTIX_PACKAGES[@]}" "${MARENTIX_TEST_PACKAGES[@]}"
marentix_build
exec "$MARENTIX_BUILD/src/marentix" "$@"
