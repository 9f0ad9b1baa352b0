#!/usr/bin/env bash
# Running Marentix against the simulated phone: a program folder and a
# settings folder of their own below the build folder (so a user's real
# settings are never touched), the simulated phone on a pseudo-terminal that
# COM 1 names there, and the program started connected ("-c").
# Sourced by run.sh after scripts/setup.sh.

# The models the simulated phone knows, in the program's model order (the
# index is what config.ini's TEL= names); other files play phones the
# program does not serve.
MARENTIX_PHONE_MODELS=(d25 s35 c35 m35 sl45 s45 me45 c45 m50 a50 c55 s55 sl55 m55 c60 c62 mc60 cf62 a65 c65 cx65 m65 s65 sl65)

marentix_model_index() {
    local i
    for i in "${!MARENTIX_PHONE_MODELS[@]}"; do
        [ "${MARENTIX_PHONE_MODELS[$i]}" = "$1" ] && { echo "$i"; return 0; }
    done
    echo 0
}

# Prepares the private folders and exports the variables that point the
# program at them.
marentix_private_home() {
    local home="$MARENTIX_BUILD/run-home" model="$1"
    mkdir -p "$home/program" "$home/config/Marentix" "$home/data" "$home/cache" "$home/runtime"
    chmod 700 "$home/runtime"
    export MARENTIX_HOME="$home/program" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
        XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
    MARENTIX_PHONE_TTY="$home/phone-tty"

    # COM 1 is the simulated phone's terminal, under its stable link.
    local family="$XDG_CONFIG_HOME/Marentix/Marenta Tavix.ini"
    if ! grep -qs "^com1=$MARENTIX_PHONE_TTY\$" "$family"; then
        printf '[ports]\ncom1=%s\n' "$MARENTIX_PHONE_TTY" > "$family"
    fi
    # The program starts as the model chosen on the command line (the
    # window shows it before the phone is identified), on COM 1 at 115200
    # bit/s the first time, in English; the rest of what the program stored
    # stays.
    local index
    index="$(marentix_model_index "$model")"
    if [ ! -f "$MARENTIX_HOME/config.ini" ]; then
        printf 'TEL=%s\r\nPORT=1\r\nSPEED=3\r\n' "$index" > "$MARENTIX_HOME/config.ini"
    elif grep -q '^TEL=' "$MARENTIX_HOME/config.ini"; then
        sed -i "s/^TEL=[0-9]*/TEL=$index/" "$MARENTIX_HOME/config.ini"
    else
        printf 'TEL=%s\r\n' "$index" >> "$MARENTIX_HOME/config.ini"
    fi
    local named="${MARENTIX_PHONE_MODELS[$index]}"
    local app="$XDG_CONFIG_HOME/Marentix/Marenta ${named^^}.ini"
    # (The settings files keep section "General" as "[%General]".)
    [ -f "$app" ] || printf '[%%General]\nlanguage=1\n' > "$app"
    # The IrDA link's bridge program, where the program looks for it.
    ln -sf "$MARENTIX_BUILD/pentoirda/pentoirda" "$MARENTIX_HOME/pentoirda"
}

# Starts the simulated phone of `model` on a new pseudo-terminal linked at
# MARENTIX_PHONE_TTY; sets MARENTIX_PHONE_PID. Fails when it does not come up.
marentix_start_phone() {
    local model="$1" line="" tries
    local phonesim="$MARENTIX_BUILD/tests/phonesim/phonesim"
    local out="$XDG_RUNTIME_DIR/phonesim.out"
    "$phonesim" --model "$model" --pty --link "$MARENTIX_PHONE_TTY" --baud 115200 > "$out" &
    MARENTIX_PHONE_PID=$!
    for tries in $(seq 100); do
        line="$(head -n 1 "$out" 2>/dev/null || true)"
        [[ "$line" == PTY* ]] && break
        kill -0 "$MARENTIX_PHONE_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [[ "$line" != PTY* ]]; then
        echo "The simulated phone ($model) did not start." >&2
        marentix_stop_phone
        return 1
    fi
    echo "Simulated phone $model on ${line#PTY } (COM 1 = $MARENTIX_PHONE_TTY)."
}

marentix_stop_phone() {
    if [ -n "${MARENTIX_PHONE_PID:-}" ] && kill -0 "$MARENTIX_PHONE_PID" 2>/dev/null; then
        kill "$MARENTIX_PHONE_PID" 2>/dev/null || true
        wait "$MARENTIX_PHONE_PID" 2>/dev/null || true
    fi
    # The stable link goes with the phone (the phone removes it itself;
    # this covers a phone that was killed): a later connect never opens a
    # terminal that another program holds by then.
    if [ -n "${MARENTIX_PHONE_TTY:-}" ] && [ -L "$MARENTIX_PHONE_TTY" ]; then
        rm -f "$MARENTIX_PHONE_TTY"
    fi
}

marentix_have_display() {
    [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]
}
