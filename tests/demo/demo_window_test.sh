#!/usr/bin/env bash
# A few demo items made by the generator, drilled by the real program: Enter plays the first
# item, heard on the test sound server's sink.
# Usage: demo_window_test.sh PROGRAM MAKE_DEMO_PROGRAM
set -euo pipefail
program=$1
make_demo=$2
source "$(dirname "$0")/../e2e/x_session.sh"
[ -n "${HAYAKUCHI_TEST_SINK:-}" ] || { echo "no test sound server; scripts/test starts one"; exit 77; }

work=$(mktemp -d /tmp/hayakuchi-demo-e2e.XXXXXX)
recorder=
trap '[ -n "$recorder" ] && kill "$recorder" 2>/dev/null; hk_stop_program; rm -rf "$work"' EXIT

"$make_demo" --items 3 "$work/demo" >/dev/null

# Voiced length, trimmed as the generator trims.
voiced() {
    sox "$@" -n silence 1 0.05 1% reverse silence 1 0.05 1% reverse stat 2>&1 |
        sed -n 's/^Length (seconds): *//p'
}
heard_voiced() {
    voiced -t raw -r 22050 -e signed -b 16 -c 1 "$work/heard.raw"
}

parec -d "$HAYAKUCHI_TEST_SINK.monitor" --format=s16le --rate=22050 --channels=1 \
    >"$work/heard.raw" &
recorder=$!
hk_start_program "$work/demo" "$program"
main=$(hk_wait_for_window '早口音声体験')
# A press made while the sound output still starts is kept and heard once it runs.
hk_key "$main" Return
# Recorded until the speech has been heard and its voiced length has not grown for a second:
# however long the machine takes to start the sound, the whole item is in the recording.
last=
steady=0
for i in $(seq 120); do
    sleep 0.25
    now=$(heard_voiced)
    if awk -v n="${now:-0}" 'BEGIN { exit !(n > 0.3) }' && [ "$now" = "$last" ]; then
        steady=$((steady + 1))
        [ "$steady" -lt 4 ] || break
    else
        steady=0
    fi
    last=$now
done
kill "$recorder"
wait "$recorder" 2>/dev/null || true
recorder=

# Which item was heard: its voiced length against each item's own, and against the first's
# within 0.2 s. The three items differ by more than that.
heard_stat=$(sox -t raw -r 22050 -e signed -b 16 -c 1 "$work/heard.raw" -n stat 2>&1)
peak=$(sed -n 's/^Maximum amplitude: *//p' <<<"$heard_stat")
heard=$(heard_voiced)
echo "heard: peak $peak, voiced ${heard:-0} s"
awk -v p="$peak" 'BEGIN { exit !(p > 0.1) }' || hk_fail "the first demo item was not heard"
closest=
closest_gap=
for n in 1 2 3; do
    item=$(voiced "$work/demo/kopa0605/t000$n.wav")
    gap=$(awk -v h="${heard:-0}" -v i="$item" 'BEGIN { d = h - i; print (d < 0 ? -d : d) }')
    echo "item $n voiced $item s"
    if [ -z "$closest" ] || awk -v g="$gap" -v c="$closest_gap" 'BEGIN { exit !(g < c) }'; then
        closest=$n
        closest_gap=$gap
    fi
done
[ "$closest" = 1 ] || hk_fail "heard ${heard:-0} s of speech: item $closest, not the first"
awk -v g="$closest_gap" 'BEGIN { exit !(g < 0.2) }' ||
    hk_fail "heard ${heard:-0} s of speech, the first item has $closest_gap s more or less"
