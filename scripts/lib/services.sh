# Private sound and X servers for the tests and benchmarks, stopped when the calling script exits.
# Sourced by scripts/test and the benchmarks.
#
# A sound server is started in one of three arrangements, the ones learners' desktops run:
#   pulseaudio       PulseAudio
#   pipewire-pulse   PipeWire with WirePlumber and its PulseAudio service, as desktops run it
#   pipewire         PipeWire with WirePlumber alone: no PulseAudio service, no ALSA plugin
# It is started by the tests' own helper, `hayakuchi-test-sound serve` from the build folder
# (HAYAKUCHI_BUILD_DIR, or build/ beside this checkout), the way every test that starts a server
# of its own starts it (tests/audio/sound_server.h). Whichever runs, the environment says so to
# the tests' helpers: HAYAKUCHI_TEST_SERVER names the arrangement, HAYAKUCHI_TEST_SINK the null
# sink that is the default output, HAYAKUCHI_TEST_SOUND the program that records it (for the
# shell tests, hk_record_sink), and XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS are the
# session's, in which clients find the server.

# shellcheck disable=SC2034 # for the scripts that source this
hk_sound_arrangements=(pulseaudio pipewire-pulse pipewire)

hk_services_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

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

# The sound server stops every process of its own once told to (SIGTERM).
hk_stop_sound_server() {
    hk_end_processes "${hk_sound_pids[@]}"
    hk_sound_pids=()
    unset HAYAKUCHI_TEST_SERVER HAYAKUCHI_TEST_SINK HAYAKUCHI_TEST_SOUND DBUS_SESSION_BUS_ADDRESS
}

hk_stop_services() {
    hk_stop_sound_server
    hk_end_processes "${hk_service_pids[@]}"
    hk_service_pids=()
}

# FILE holds at least one whole line: what a server writes there once it is ready.
hk_line_written() {
    [ -s "$1" ] && [ -z "$(tail -c 1 "$1")" ]
}

# Prints the path of hayakuchi-test-sound in the build folder, or says that it is not built.
hk_test_sound_program() {
    local build=${HAYAKUCHI_BUILD_DIR:-$hk_services_root/build}
    local program=$build/tests/audio/hayakuchi-test-sound
    if [ ! -x "$program" ]; then
        echo "$program is not built; the sound server is started by it." \
            "Build the tests first (cmake --build $build), or name the build folder in" \
            "HAYAKUCHI_BUILD_DIR." >&2
        return 1
    fi
    echo "$program"
}

# Starts the arrangement in a new folder under DIR, with its null sink hayakuchi_sink as the
# default output, and takes up the environment its clients need. The server says once it is
# ready, after it answers with the sink as the default (its last line, "# ready"); it gives up
# on a step that takes 10 s, so a minute is never waited for but on a hang.
hk_start_sound_server() {
    local arrangement=$1 dir=$2/$1 program pid
    program=$(hk_test_sound_program) || return 1
    mkdir -p "$dir"
    rm -f "$dir/environment"
    "$program" serve "$arrangement" "$dir" >"$dir/environment" 2>"$dir/serve.log" &
    pid=$!
    hk_sound_pids+=("$pid")
    for _ in $(seq 600); do
        if [ "$(tail -n 1 "$dir/environment")" = '# ready' ]; then
            eval "$(cat "$dir/environment")"
            export HAYAKUCHI_TEST_SOUND=$program
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "the $arrangement sound server did not start:"
    cat "$dir/serve.log"
    hk_stop_sound_server
    return 1
}

# Each run gets a display of its own. A numbered display is locked by Xvfb itself, and a number
# another run took makes it exit at once (-displayfd with no number would take the first number
# whose socket it can replace, lock or no lock). With the number given, -displayfd still writes it
# once this server accepts connections: the line is the sign that it is ready, and it is ours,
# where a client polling the number might reach a server that won it first. It keeps running as it
# is when its last client leaves (-noreset), never resetting under a program that is just starting.
hk_start_xvfb() {
    local dir=$1 number pid
    for number in $(seq 20 99); do
        [ -e "/tmp/.X$number-lock" ] && continue
        rm -f "$dir/xvfb.display"
        Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp -noreset -displayfd 3 \
            3>"$dir/xvfb.display" >"$dir/xvfb.log" 2>&1 &
        pid=$!
        for _ in $(seq 100); do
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
