#!/usr/bin/env bash
# Start-up and memory figures of the drill against the floor for its window (bench_floor_window:
# the same controls in the same fonts, no file read, the sound module loaded once the window
# shows) and a minimal Qt window (one button), all built with the same flags. Under a private
# Xvfb and sound server the three are started alternately, the order turning every round; each
# run measures fork → first map of the main window, the resident memory one second later, and the
# processor time used until the map (all threads; steadier than the clock on a busy machine).
# Prints the medians and the ratios of the drill to the others.
# Then the drill alone, with Enter pressed 0.1 s after its window maps and twice more after that:
# each press's time to its first sample at the sound server, as medians over the runs.
# The drill starts in a copy of the demo material (400 items, made on the first run, see
# scripts/make-demo) whose first three recordings are the same short tone.
#   HAYAKUCHI_BUILD_DIR   build folder (default: build-bench, a Release build that has the tests'
#                         recording helpers)
#   RUNS                  runs of each program (default 21)
#   PRESS_RUNS            runs of the drill with presses (default 7)
#   SOUND_SERVER          pulseaudio (default), pipewire-pulse or pipewire
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/lib/deps.sh
source scripts/lib/services.sh
hk_install_packages "${hk_packages_build[@]}" "${hk_packages_test[@]}"

build=${HAYAKUCHI_BUILD_DIR:-$root/build-bench}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
fi
cmake --build "$build" --target hayakuchi hayakuchi-check bench_floor_window bench_minimal_window \
    bench_startup_probe >&2
runs=${RUNS:-21}
press_runs=${PRESS_RUNS:-7}
demo=$(HAYAKUCHI_BUILD_DIR=$build scripts/make-demo)

work=$(mktemp -d)
trap 'hk_stop_services; rm -rf "$work"' EXIT
hk_start_xvfb "$work"
hk_start_sound_server "${SOUND_SERVER:-pulseaudio}" "$work"

# The material: the demo's, with the recordings of items 1 to 3 made one tone of 0.15 s, so
# that the presses are timed on the same sound.
material=$work/material
cp -r "$demo" "$material"
sox -n -r 44100 -c 1 -b 16 "$work/tone.wav" synth 0.15 sine 440 vol 0.5
"$build/tools/check/hayakuchi-check" --dump "$material" |
    sed -n '1,3s/.*"sound_path":"\([^"]*\)".*/\1/p' | while read -r recording; do
        cp "$work/tone.wav" "$material/$recording"
    done

probe=$build/bench/bench_startup_probe
drill=$build/app/hayakuchi
floor=$build/bench/bench_floor_window
minimal=$build/bench/bench_minimal_window

# One run of PROGRAM in the material folder; appends its figures to FILE.
measure() {
    local file=$1
    shift
    (cd "$material" && "$probe" "$@") >>"$file"
}

# Warm the file cache and the font cache once for each, uncounted.
for program in "$drill" "$floor" "$minimal"; do
    measure "$work/warm" "$program"
done
# Which goes first turns every round, so that none always follows another's exit.
names=(drill floor minimal)
programs=("$drill" "$floor" "$minimal")
for i in $(seq "$runs"); do
    for k in 0 1 2; do
        n=$(((i + k) % 3))
        measure "$work/${names[$n]}" "${programs[$n]}"
    done
done
for i in $(seq "$press_runs"); do
    measure "$work/presses" --presses 3 "$drill"
done

median() { # column of FILE
    sort -n -k"$1" "$2" | awk -v c="$1" '{ v[NR] = $c } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "runs: $runs of each, alternating; sound server: ${SOUND_SERVER:-pulseaudio}; material: a copy of $demo"
printf '%-18s %12s %12s %16s\n' "" "start-up ms" "memory KiB" "processor ms"
for name in minimal floor drill; do
    printf '%-18s %12s %12s %16s\n' "$name" "$(median 1 "$work/$name")" \
        "$(median 2 "$work/$name")" "$(median 3 "$work/$name")"
done
for base in floor minimal; do
    awk -v a="$(median 1 "$work/drill")" -v b="$(median 1 "$work/$base")" \
        -v c="$(median 2 "$work/drill")" -v d="$(median 2 "$work/$base")" -v base="$base" 'BEGIN {
        printf "drill / %-7s start-up %.3f  memory %.3f\n", base, a / b, c / d }'
done
echo "goal against the floor: start-up <= 1.05 at memory <= 1.05"
printf 'Enter pressed 0.1 s after the window maps, then twice more; ms to the first sample at the\n'
printf 'sound server, medians of %s runs: ' "$press_runs"
echo "$(median 4 "$work/presses") (0.1 s after the map), $(median 5 "$work/presses"), $(median 6 "$work/presses")"
