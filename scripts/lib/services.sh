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

# Xvfb picks a free display itself (-displayfd), so test runs side by side do not collide.
hk_start_xvfb() {
    local dir=$1
    local number_file=$dir/xvfb-display
    : >"$number_file"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    hk_service_pids+=($!)
    local i
    for i in $(seq 100); do
        [ -s "$number_file" ] && break
        sleep 0.1
    done
    [ -s "$number_file" ] || { echo "Xvfb did not start"; return 1; }
    export DISPLAY=:$(tr -d '[:space:]' <"$number_file")
    xdpyinfo >/dev/null 2>&1 || { echo "Xvfb on $DISPLAY does not answer"; return 1; }
}
