#!/usr/bin/env bash
# Start-up and memory figures of the drill against a minimal Qt window (a main window with one
# button, built with the same flags). Under a private Xvfb and PulseAudio, the two programs are
# started alternately; each run measures fork → first map of the main window, and the resident
# memory one second later. Prints the medians and the ratios drill / minimal.
# The drill starts in the demo material (400 items, made on the first run, see scripts/make-demo).
#   HAYAKUCHI_BUILD_DIR   build folder (default: build-release, a Release build, as scripts/run)
#   RUNS                  runs of each program (default 11)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/lib/deps.sh
source scripts/lib/release_build.sh
source scripts/lib/services.sh
hk_install_packages "${hk_packages_build[@]}" "${hk_packages_servers[@]}"

hk_release_build hayakuchi bench_minimal_window bench_startup_probe >&2
runs=${RUNS:-11}
material=$(HAYAKUCHI_BUILD_DIR=$build scripts/make-demo)

work=$(mktemp -d)
trap 'hk_stop_services; rm -rf "$work"' EXIT
hk_start_xvfb "$work"
hk_start_pulse "$work"

probe=$build/bench/bench_startup_probe
drill=$build/app/hayakuchi
minimal=$build/bench/bench_minimal_window

# One run of PROGRAM in the material folder; appends "milliseconds kib" to FILE.
measure() {
    local program=$1 file=$2
    (cd "$material" && "$probe" "$program") >>"$file"
}

# Warm the file cache and the font cache once for both, uncounted.
measure "$drill" "$work/warm"
measure "$minimal" "$work/warm"
# Which goes first changes every round, so that neither always follows the other's exit.
for i in $(seq "$runs"); do
    if [ $((i % 2)) -eq 1 ]; then
        measure "$drill" "$work/drill"
        measure "$minimal" "$work/minimal"
    else
        measure "$minimal" "$work/minimal"
        measure "$drill" "$work/drill"
    fi
done

median() { # column of FILE
    sort -n -k"$1" "$2" | awk -v c="$1" '{ v[NR] = $c } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

drill_ms=$(median 1 "$work/drill")
drill_kib=$(median 2 "$work/drill")
minimal_ms=$(median 1 "$work/minimal")
minimal_kib=$(median 2 "$work/minimal")
echo "runs: $runs each, alternating; material: $material"
printf '%-18s %10s %12s\n' "" "start-up ms" "memory KiB"
printf '%-18s %10s %12s\n' "minimal window" "$minimal_ms" "$minimal_kib"
printf '%-18s %10s %12s\n' "hayakuchi" "$drill_ms" "$drill_kib"
awk -v a="$drill_ms" -v b="$minimal_ms" -v c="$drill_kib" -v d="$minimal_kib" 'BEGIN {
    printf "start-up ratio %.3f (goal <= 1.10)\nmemory ratio   %.3f (goal <= 1.20)\n", a / b, c / d }'
