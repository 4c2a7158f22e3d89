# Private PulseAudio and Xvfb servers for the tests, stopped when the calling script exits.
# Sourced by scripts/test.

hk_service_pids=()

hk_stop_services() {
    local pid
    for pid in "${hk_service_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${hk_service_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    hk_service_pids=()
}

# A null sink named hayakuchi_sink is the default output; tests record its monitor with parec.
hk_start_pulse() {
    local dir=$1
    export XDG_RUNTIME_DIR=$dir/runtime
    export PULSE_RUNTIME_PATH=$XDG_RUNTIME_DIR/pulse
    export HOME_PULSE_LOG=$dir/pulse.log
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    unset PULSE_SERVER
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        -L module-native-protocol-unix \
        -L "module-null-sink sink_name=hayakuchi_sink" >"$HOME_PULSE_LOG" 2>&1 &
    hk_service_pids+=($!)
    local i
    for i in $(seq 100); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    pactl info >/dev/null 2>&1 || { echo "PulseAudio did not start:"; cat "$HOME_PULSE_LOG"; return 1; }
    pactl set-default-sink hayakuchi_sink
    export HAYAKUCHI_TEST_SINK=hayakuchi_sink
}

# Each run gets a display of its own. Xvfb's -displayfd takes no lock file and replaces the socket
# of a server already on that number, so runs side by side would share or lose a display; a
# numbered display is locked by Xvfb itself, and a number another run took makes it exit at once.
# It keeps running as it is when its last client leaves (-noreset), never resetting under a
# program that is just starting.
hk_start_xvfb() {
    local dir=$1 number pid i
    for number in $(seq 20 99); do
        [ -e "/tmp/.X$number-lock" ] && continue
        Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$dir/xvfb.log" 2>&1 &
        pid=$!
        for i in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            if xdpyinfo -display ":$number" >/dev/null 2>&1; then
                # Answered by this server, not by one that won the number first.
                kill -0 "$pid" 2>/dev/null || break
                hk_service_pids+=("$pid")
                export DISPLAY=":$number"
                return 0
            fi
            sleep 0.1
        done
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    echo "Xvfb did not start:"
    cat "$dir/xvfb.log"
    return 1
}
