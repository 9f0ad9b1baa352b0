#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds, and starts Marentix.
#
#   ./run.sh [--model NAME] [--xvfb] [program arguments...]
#       Starts the simulated phone (an S45 unless --model names another:
#       d25, s35, ... sl65, a50, c62, nokia, m50-lowercase) on a
#       pseudo-terminal, and Marentix connected to it, with a program folder
#       and settings of their own in build/run-home (your own settings are
#       never touched).
#   ./run.sh --no-phone [program arguments...]
#       Starts Marentix alone, with your own settings, for a real phone.
#
# --xvfb runs the window on a virtual screen when there is no display.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
source "$(dirname "$0")/scripts/simulated_phone.sh"

phone=1
model=s45
xvfb=0
args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --no-phone) phone=0 ;;
        --model) shift; model="${1:?--model needs a name}" ;;
        --model=*) model="${1#--model=}" ;;
        --xvfb) xvfb=1 ;;
        *) args+=("$1") ;;
    esac
    shift
done
model="${model,,}"

packages=("${MARENTIX_PACKAGES[@]}" "${MARENTIX_TEST_PACKAGES[@]}")
[ "$xvfb" = 1 ] && packages+=(xvfb xauth)
marentix_install_packages "${packages[@]}"
marentix_build

launch=("$MARENTIX_BUILD/src/marentix")
if ! marentix_have_display; then
    if [ "$xvfb" = 1 ]; then
        launch=(xvfb-run -a -s "-screen 0 1280x900x24" "${launch[@]}")
    else
        echo "No display: neither DISPLAY nor WAYLAND_DISPLAY is set, so the window cannot be shown." >&2
        echo "Run it from a desktop session, or add --xvfb to run it on a virtual screen." >&2
        exit 1
    fi
fi

if [ "$phone" = 0 ]; then
    exec "${launch[@]}" "${args[@]}"
fi

if [ ! -f "$MARENTIX_ROOT/tests/phonesim/models/$model.ini" ]; then
    echo "The simulated phone has no model \"$model\"; it knows:" >&2
    (cd "$MARENTIX_ROOT/tests/phonesim/models" && ls -- *.ini | sed 's/\.ini$//' | tr '\n' ' ') >&2
    echo >&2
    exit 2
fi
marentix_private_home "$model"
marentix_start_phone "$model"
trap marentix_stop_phone EXIT
echo "Program folder and settings: $MARENTIX_BUILD/run-home"
status=0
"${launch[@]}" -c "${args[@]}" || status=$?
exit "$status"
