# Private sound and X servers for the tests and benchmarks, stopped when the calling script exits.
# Sourced by scripts/test and the benchmarks.
#
# A sound server is started in one of three arrangements, the ones learners' desktops run:
#   pulseaudio       PulseAudio
#   pipewire-pulse   PipeWire with WirePlumber and its PulseAudio service, as desktops run it
#   pipewire         PipeWire with WirePlumber alone: no PulseAudio service, no ALSA plugin
# Whichever runs, the environment says so to the tests' helpers (tests/audio/sound_server.h):
# HAYAKUCHI_TEST_SERVER names the arrangement, HAYAKUCHI_TEST_SINK the null sink that is the
# default output, and XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS are the session's, in which
# clients find the server.

hk_sound_arrangements=(pulseaudio pipewire-pulse pipewire)

hk_service_pids=()
hk_sound_pids=()

# Ends the processes PID..., and waits for them.
hk_end_processes() {
    local pid
    for pid in "$@"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "$@"; do
        wait "$pid" 2>/dev/null || true
    done
}

hk_stop_sound_server() {
    hk_end_processes "${hk_sound_pids[@]}"
    hk_sound_pids=()
    unset HAYAKUCHI_TEST_SERVER HAYAKUCHI_TEST_SINK DBUS_SESSION_BUS_ADDRESS
}

hk_stop_services() {
    hk_stop_sound_server
    hk_end_processes "${hk_service_pids[@]}"
    hk_service_pids=()
}

# Waits up to 10 s for COMMAND... to succeed. A server is polled only by what makes nothing of
# its own: a client may make the folder the server is about to make (libpulse makes the runtime
# folder pulse/, which pipewire-pulse makes only after looking for it, and fails when it appeared
# in between), so the PulseAudio clients wait for the server's socket first (hk_pulse_answers).
hk_wait_for() {
    local i
    for i in $(seq 100); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# The session every arrangement starts from, as a desktop's: a runtime folder of its own under
# DIR, and a session bus. Without a session bus, the D-Bus library that SDL and Qt load starts
# one through the X display, forking from a program that already runs threads; that fork hung
# SDL's start now and then. No server is named from outside, and no client starts a PulseAudio
# of its own where none runs (as libpulse does for a user other than root), so that "PipeWire
# alone" stays alone.
hk_sound_environment() {
    local dir=$1
    export XDG_RUNTIME_DIR=$dir/runtime
    export PULSE_RUNTIME_PATH=$XDG_RUNTIME_DIR/pulse
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    printf 'autospawn = no\n' >"$dir/client.conf"
    export PULSE_CLIENTCONFIG=$dir/client.conf
    unset PULSE_SERVER PULSE_SINK PIPEWIRE_REMOTE PIPEWIRE_RUNTIME_DIR PIPEWIRE_NODE
    # The bus prints its address once it accepts connections; its socket exists a moment before.
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/bus" \
        --print-address=3 3>"$dir/bus.address" >"$dir/dbus.log" 2>&1 &
    hk_sound_pids+=($!)
    hk_wait_for hk_line_written "$dir/bus.address" ||
        { echo "dbus-daemon did not start:"; cat "$dir/dbus.log"; return 1; }
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/bus
}

# FILE holds at least one whole line: what a server writes there once it is ready.
hk_line_written() {
    [ -s "$1" ] && [ -z "$(tail -c 1 "$1")" ]
}

# Starts the arrangement in a new folder under DIR and makes its null sink hayakuchi_sink the
# default output.
hk_start_sound_server() {
    local arrangement=$1 dir=$2/$1
    mkdir -p "$dir"
    case $arrangement in
    pulseaudio) hk_start_pulse "$dir" ;;
    pipewire-pulse) hk_start_pipewire "$dir" with-pulse ;;
    pipewire) hk_start_pipewire "$dir" ;;
    *) echo "no such sound server arrangement: $arrangement"; return 1 ;;
    esac
}

# A null sink named hayakuchi_sink is the default output; tests record its monitor with parec.
hk_start_pulse() {
    local dir=$1
    hk_sound_environment "$dir"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        -L module-native-protocol-unix \
        -L "module-null-sink sink_name=hayakuchi_sink" >"$dir/pulse.log" 2>&1 &
    hk_sound_pids+=($!)
    hk_wait_for hk_pulse_answers || { echo "PulseAudio did not start:"; cat "$dir/pulse.log"; return 1; }
    pactl set-default-sink hayakuchi_sink
    export HAYAKUCHI_TEST_SERVER=pulseaudio HAYAKUCHI_TEST_SINK=hayakuchi_sink
}

# PipeWire with its session manager WirePlumber, and with "with-pulse" its PulseAudio service, on
# the session's bus. WirePlumber keeps its state (the default sink, stream volumes) in DIR, not
# in the home folder. A null sink made with pw-cli is the default output; tests record its
# monitor with pw-record.
hk_start_pipewire() {
    local dir=$1 with_pulse=${2:-}
    hk_sound_environment "$dir"
    hk_pipewire_config "$dir/config"
    local servers=(env XDG_STATE_HOME="$dir/state" XDG_CONFIG_HOME="$dir/config")
    "${servers[@]}" pipewire >"$dir/pipewire.log" 2>&1 &
    hk_sound_pids+=($!)
    hk_wait_for hk_pipewire_answers || { echo "PipeWire did not start:"; cat "$dir/pipewire.log"; return 1; }
    "${servers[@]}" wireplumber >"$dir/wireplumber.log" 2>&1 &
    hk_sound_pids+=($!)
    if [ -n "$with_pulse" ]; then
        "${servers[@]}" pipewire-pulse >"$dir/pipewire-pulse.log" 2>&1 &
        hk_sound_pids+=($!)
        hk_wait_for hk_pulse_answers ||
            { echo "pipewire-pulse did not start:"; cat "$dir/pipewire-pulse.log"; return 1; }
    fi
    hk_pipewire_null_sink hayakuchi_sink
    # The one sink there is becomes the default once WirePlumber runs; it is made the configured
    # default too, so that the tests' own sinks never take its place.
    hk_wait_for hk_pipewire_default_sink_is hayakuchi_sink ||
        { echo "WirePlumber did not take up the sink:"; cat "$dir/wireplumber.log"; return 1; }
    wpctl set-default "$(pw-cli info hayakuchi_sink | sed -n 's/^[[:space:]]*id: //p')"
    if [ -n "$with_pulse" ]; then
        export HAYAKUCHI_TEST_SERVER=pipewire-pulse
    else
        export HAYAKUCHI_TEST_SERVER=pipewire
    fi
    export HAYAKUCHI_TEST_SINK=hayakuchi_sink
}

# PipeWire's settings for the tests, under the configuration folder DIR: its clock at 44.1 kHz,
# the rate the tests record at (as PulseAudio's default), so that what was played reaches the
# recording without being resampled. A resampler rings at the edges of a dropout, where the
# tests' analysis expects silence (tests/audio/sound_server.cpp writes the same).
hk_pipewire_config() {
    mkdir -p "$1/pipewire/pipewire.conf.d"
    printf 'context.properties = {\n    default.clock.rate = 44100\n    default.clock.allowed-rates = [ 44100 ]\n}\n' \
        >"$1/pipewire/pipewire.conf.d/hayakuchi-tests.conf"
}

# A null sink of NAME on the running PipeWire, kept when pw-cli ends. Never suspended when idle:
# WirePlumber 0.4.13 crashes when a sink it is about to suspend is destroyed first, and the tests'
# own sinks come and go (tests/audio/sound_server.cpp makes them the same way).
hk_pipewire_null_sink() {
    pw-cli create-node adapter "{ factory.name=support.null-audio-sink node.name=$1 \
        media.class=Audio/Sink object.linger=true audio.position=[FL FR] \
        session.suspend-timeout-seconds=0 }" >/dev/null
    hk_wait_for hk_pipewire_has_node "$1"
}

# The PulseAudio protocol (PulseAudio itself, or PipeWire's service) answers on the session's
# socket. Only once the server has made its folder and socket does pactl run: pactl would make the
# folder otherwise.
hk_pulse_answers() {
    test -S "$PULSE_RUNTIME_PATH/native" && pactl info
}

hk_pipewire_answers() {
    test -S "$XDG_RUNTIME_DIR/pipewire-0" && pw-cli info 0
}

# pw-cli ends with 0 even when it found nothing.
hk_pipewire_has_node() {
    pw-cli info "$1" 2>/dev/null | grep -q '^[[:space:]]*id: '
}

hk_pipewire_default_sink_is() {
    wpctl inspect @DEFAULT_AUDIO_SINK@ 2>/dev/null | grep -q "node.name = \"$1\""
}

# Each run gets a display of its own. A numbered display is locked by Xvfb itself, and a number
# another run took makes it exit at once (-displayfd with no number would take the first number
# whose socket it can replace, lock or no lock). With the number given, -displayfd still writes it
# once this server accepts connections: the line is the sign that it is ready, and it is ours,
# where a client polling the number might reach a server that won it first. It keeps running as it
# is when its last client leaves (-noreset), never resetting under a program that is just starting.
hk_start_xvfb() {
    local dir=$1 number pid i
    for number in $(seq 20 99); do
        [ -e "/tmp/.X$number-lock" ] && continue
        rm -f "$dir/xvfb.display"
        Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp -noreset -displayfd 3 \
            3>"$dir/xvfb.display" >"$dir/xvfb.log" 2>&1 &
        pid=$!
        for i in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            if hk_line_written "$dir/xvfb.display"; then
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
