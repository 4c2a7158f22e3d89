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
hk_start_program "$work/demo" "$program"
main=$(hk_wait_for_window '早口音声体験')
# The program opens its sound device at start; give it the time it needs before the press.
sleep 2
parec -d "$HAYAKUCHI_TEST_SINK.monitor" --format=s16le --rate=22050 --channels=1 \
    >"$work/heard.raw" &
recorder=$!
sleep 0.3
hk_key "$main" Return
item_seconds=$(soxi -D "$work/demo/kopa0605/t0001.wav")
sleep "$(echo "$item_seconds + 1" | bc)"
kill "$recorder"
wait "$recorder" 2>/dev/null || true
recorder=

# Voiced length, trimmed as the generator trims: what was heard must be the whole first item.
voiced() {
    sox "$@" -n silence 1 0.05 1% reverse silence 1 0.05 1% reverse stat 2>&1 |
        sed -n 's/^Length (seconds): *//p'
}
heard_stat=$(sox -t raw -r 22050 -e signed -b 16 -c 1 "$work/heard.raw" -n stat 2>&1)
peak=$(sed -n 's/^Maximum amplitude: *//p' <<<"$heard_stat")
heard=$(voiced -t raw -r 22050 -e signed -b 16 -c 1 "$work/heard.raw")
item=$(voiced "$work/demo/kopa0605/t0001.wav")
echo "heard: peak $peak, voiced ${heard:-0} s; first item voiced $item s"
awk -v p="$peak" 'BEGIN { exit !(p > 0.1) }' || hk_fail "the first demo item was not heard"
awk -v h="${heard:-0}" -v i="$item" 'BEGIN { d = h - i; exit !(d < 0.2 && d > -0.2) }' ||
    hk_fail "heard ${heard:-0} s of speech, the first item has $item s"
