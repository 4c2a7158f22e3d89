#!/usr/bin/env bash
# A few demo items made by the generator, drilled by the real program: Enter plays the first
# item, heard on the test sound server's sink.
# Usage: demo_window_test.sh PROGRAM MAKE_DEMO_PROGRAM
set -euo pipefail
program=$1
make_demo=$2
source "$(dirname "$0")/../../e2e/x_session.sh"
[ -n "${HAYAKUCHI_TEST_SINK:-}" ] || { echo "no test sound server; scripts/test starts one"; exit 77; }

work=$(mktemp -d /tmp/hayakuchi-demo-e2e.XXXXXX)
trap 'hk_stop_program; rm -rf "$work"' EXIT

"$make_demo" --items 3 "$work/demo" >/dev/null
hk_start_program "$work/demo" "$program"
main=$(hk_wait_for_window '早口音声体験')
hk_press_and_hear_first_item "$main" "$work/demo" "$work/heard.raw"
