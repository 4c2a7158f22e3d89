#!/usr/bin/env bash
# Drives the real program on the X server that the test script starts: the error box before
# the window when the item-list file is missing, and Enter pressing Button1 in a folder with
# items. Keeps screenshots in the artifact folder.
# Usage: window_test.sh PROGRAM ARTIFACT_FOLDER
set -euo pipefail
program=$1
artifacts=$2
source "$(dirname "$0")/x_session.sh"

mkdir -p "$artifacts"
work=$(mktemp -d /tmp/hayakuchi-e2e.XXXXXX)
trap 'hk_stop_program; rm -rf "$work"' EXIT

main_title='早口音声体験'
box_title='hayakuchi'

echo "== started in a folder without the item-list file"
mkdir "$work/empty"
hk_start_program "$work/empty" "$program"
box=$(hk_wait_for_window "$box_title")
hk_no_window "$main_title" || hk_fail "the main window appeared before the error box"
import -window "$box" "$artifacts/error-box.png"
hk_key "$box" Return
main=$(hk_wait_for_window "$main_title")
hk_wait_gone "$box"
# Closing the box, the only window then, must not end the program.
sleep 0.5
kill -0 "$hk_program_pid" 2>/dev/null || hk_fail "the program ended after the error box"
main=$(hk_wait_for_window "$main_title")
import -window "$main" "$artifacts/main-window-without-items.png"
hk_stop_program

echo "== started in a folder with items: Enter presses Button1"
mkdir "$work/items"
# Item 1 plays; item 2 has a level that is not a number, so pressing play next on it shows the
# error box: the box is how this test sees that Enter pressed Button1 a second time.
printf '1,0001,first,1234,3,7.5\r\n2,0002,second,5678,abc,8.5\r\n' >"$work/items/kopa0605t_src.txt"
hk_start_program "$work/items" "$program"
main=$(hk_wait_for_window "$main_title")
hk_no_window "$box_title" || hk_fail "an error box appeared at start"
import -window "$main" "$work/before.png"
hk_key "$main" Return
# A busy machine may take a while to repaint: look again for up to 5 s.
changed=
for i in $(seq 20); do
    sleep 0.25
    import -window "$main" "$artifacts/main-window.png"
    if [ "$(compare -metric AE "$work/before.png" "$artifacts/main-window.png" null: 2>&1 || true)" != 0 ]; then
        changed=yes
        break
    fi
done
[ -n "$changed" ] || hk_fail "Enter changed nothing in the window"
hk_no_window "$box_title" || hk_fail "the first item failed"
hk_key "$main" Return
box=$(hk_wait_for_window "$box_title")
hk_key "$box" Return
hk_wait_gone "$box"
# The focus is back on Button1 and the track bar did not move, so the item fails again.
hk_key "$main" Return
box=$(hk_wait_for_window "$box_title")
hk_key "$box" Return
hk_wait_gone "$box"
hk_wait_for_window "$main_title" >/dev/null

echo "Screenshot of the main window: $artifacts/main-window.png"
