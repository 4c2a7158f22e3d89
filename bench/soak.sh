#!/usr/bin/env bash
# Long use of the real window: bench_soak presses play next and see answer 10,000 times under a
# private Xvfb and PulseAudio, and prints the resident memory growth, the presses lost and the
# presses per second. Exit status 1 when a goal is missed.
#   HAYAKUCHI_BUILD_DIR   build folder (default: build-bench, a Release build that has the tests'
#                         sound server helper)
#   SOAK_SCREENSHOT       a PNG file: the screen is taken there five seconds into the run
# Further arguments go to bench_soak (--presses N, --interval-ms M).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/lib/deps.sh
source scripts/lib/release_build.sh
source scripts/lib/services.sh
hk_install_packages "${hk_packages_build[@]}" "${hk_packages_test[@]}"

hk_bench_build bench_soak >&2

work=$(mktemp -d)
trap 'hk_stop_services; rm -rf "$work"' EXIT
# A data folder of its own: were the learner's record kept, 10,000 presses would go into it.
export XDG_DATA_HOME=$work/data
hk_start_xvfb "$work"
hk_start_sound_server pulseaudio "$work"

screenshot=
if [ -n "${SOAK_SCREENSHOT:-}" ]; then
    (sleep 5 && import -window root "$SOAK_SCREENSHOT") &
    screenshot=$!
fi
# A hang is a fault to see, not a run to wait for.
status=0
timeout 1800 "$build/bench/bench_soak" "$@" || status=$?
[ -z "$screenshot" ] || wait "$screenshot" || true
exit "$status"
