#!/usr/bin/env bash
# Start-up and memory figures of the drill against the floor for its window (bench_floor_window:
# the drill's own form built by the drill's own setUpForm, no file read, the sound module loaded
# once the window shows) and a minimal Qt window (one button), all built with the same flags. Under a private
# Xvfb and sound server the three are started alternately, the order turning every round; each
# run measures fork → first map of the main window, the resident memory one second later, and the
# processor time used until the map (all threads; steadier than the clock on a busy machine).
# Prints the medians and the ratios of the drill to the others.
# The drill runs twice in each round: without a record (an empty data folder) and keeping a
# learner's record of 100,000 events (made up once, with tests/record's make_practice_record).
# Then the drill alone, with Enter pressed 0.1 s after its window maps and twice more after that,
# with the record off and on in turn: each press's time to its first sample at the sound server,
# as medians over the runs. Last, 成績 on that record (bench_progress_open).
# The drill starts in a copy of the demo material (400 items, made on the first run, see
# scripts/make-demo) whose first three recordings are the same short tone.
#   HAYAKUCHI_BUILD_DIR   build folder (default: build-bench, a Release build that has the tests'
#                         recording helpers)
#   RUNS                  runs of each program (default 21)
#   PRESS_RUNS            runs of the drill with presses, with the record off and on (default 7)
#   RECORD_EVENTS         events in the learner's record (default 100000)
#   SOUND_SERVER          pulseaudio (default), pipewire-pulse or pipewire
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/lib/deps.sh
source scripts/lib/release_build.sh
source scripts/lib/services.sh
hk_install_packages "${hk_packages_build[@]}" "${hk_packages_test[@]}"

hk_bench_build hayakuchi hayakuchi-check bench_floor_window bench_minimal_window \
    bench_startup_probe bench_progress_open make_practice_record >&2
runs=${RUNS:-21}
press_runs=${PRESS_RUNS:-7}
record_events=${RECORD_EVENTS:-100000}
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

# The data folders: an empty one (no record; never the learner's own), and one keeping a record
# of the material.
no_record=$work/no-record
with_record=$work/with-record
mkdir -p "$no_record" "$with_record/hayakuchi"
echo "making a record of $record_events events" >&2
"$build/tests/record/make_practice_record" "$material" "$with_record/hayakuchi/record.sqlite" 182 \
    "$record_events"

# One run of PROGRAM in the material folder with the data folder DATA; appends its figures to
# FILE.
measure() {
    local file=$1 data=$2
    shift 2
    (cd "$material" && XDG_DATA_HOME=$data "$probe" "$@") >>"$file"
}

# Warm the file cache and the font cache once for each, uncounted.
for program in "$drill" "$floor" "$minimal"; do
    measure "$work/warm" "$with_record" "$program"
done
# Which goes first turns every round, so that none always follows another's exit.
names=(drill drill-record floor minimal)
programs=("$drill" "$drill" "$floor" "$minimal")
data=("$no_record" "$with_record" "$no_record" "$no_record")
for i in $(seq "$runs"); do
    for k in 0 1 2 3; do
        n=$(((i + k) % 4))
        measure "$work/${names[$n]}" "${data[$n]}" "${programs[$n]}"
    done
done
for i in $(seq "$press_runs"); do
    measure "$work/presses" "$no_record" --presses 3 "$drill"
    measure "$work/presses-record" "$with_record" --presses 3 "$drill"
done

median() { # column of FILE
    sort -n -k"$1" "$2" | awk -v c="$1" '{ v[NR] = $c } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "runs: $runs of each, alternating; sound server: ${SOUND_SERVER:-pulseaudio}; material: a copy of $demo"
echo "drill-record: the drill keeping a learner's record of $record_events events"
printf '%-18s %12s %12s %16s\n' "" "start-up ms" "memory KiB" "processor ms"
for name in minimal floor drill drill-record; do
    printf '%-18s %12s %12s %16s\n' "$name" "$(median 1 "$work/$name")" \
        "$(median 2 "$work/$name")" "$(median 3 "$work/$name")"
done
for program in drill drill-record; do
    for base in floor minimal; do
        awk -v a="$(median 1 "$work/$program")" -v b="$(median 1 "$work/$base")" \
            -v c="$(median 2 "$work/$program")" -v d="$(median 2 "$work/$base")" \
            -v name="$program" -v base="$base" 'BEGIN {
            printf "%-12s / %-7s start-up %.3f  memory %.3f\n", name, base, a / b, c / d }'
    done
done
echo "goal against the floor: start-up <= 1.05 at memory <= 1.05"
printf 'Enter pressed 0.1 s after the window maps, then twice more; ms to the first sample at the\n'
printf 'sound server, medians of %s runs:\n' "$press_runs"
for presses in presses presses-record; do
    label="record off"
    [ "$presses" = presses ] || label="record on "
    echo "  $label: $(median 4 "$work/$presses") (0.1 s after the map), $(median 5 "$work/$presses")," \
        "$(median 6 "$work/$presses")"
done
echo "成績 on the record of $record_events events:"
(XDG_DATA_HOME=$with_record "$build/bench/bench_progress_open" "$material" 7) | sed 's/^/  /'
