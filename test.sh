#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds, and runs every test.
# Extra arguments go to ctest (for example: ./test.sh -R tst_vb); MARENTIX_JOBS
# sets how many compilers and tests run at once (default: one per core).
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
marentix_install_packages "${MARENTIX_PACKAGES[@]}" "${MARENTIX_TEST_PACKAGES[@]}"
marentix_build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$MARENTIX_BUILD" --output-on-failure --no-tests=error -j"${MARENTIX_JOBS:-$(nproc)}" "$@"
