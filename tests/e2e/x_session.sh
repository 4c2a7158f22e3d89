# Helpers for end-to-end tests that drive the program with xdotool on $DISPLAY. Sourced.

hk_program_pid=

hk_program_log=

hk_fail() {
    echo "FAIL: $*" >&2
    if [ -n "$hk_program_log" ] && [ -s "$hk_program_log" ]; then
        echo "--- the program's output:" >&2
        cat "$hk_program_log" >&2
    fi
    exit 1
}

[ -n "${DISPLAY:-}" ] || { echo "DISPLAY is not set; scripts/test starts Xvfb"; exit 77; }

# Starts PROGRAM in FOLDER, its output kept in FOLDER/program.log.
hk_start_program() {
    local folder=$1 program=$2
    hk_program_log=$folder/program.log
    (cd "$folder" && exec "$program") >"$hk_program_log" 2>&1 &
    hk_program_pid=$!
}

hk_stop_program() {
    [ -n "$hk_program_pid" ] || return 0
    kill "$hk_program_pid" 2>/dev/null || true
    wait "$hk_program_pid" 2>/dev/null || true
    hk_program_pid=
}

# The visible windows of the program with exactly this title.
hk_windows_titled() {
    xdotool search --all --onlyvisible --pid "$hk_program_pid" --name "^${1}\$" 2>/dev/null || true
}

# Prints the id of the program's visible window with this title, waiting up to 10 s for it.
hk_wait_for_window() {
    local title=$1 id i
    for i in $(seq 100); do
        id=$(hk_windows_titled "$title" | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$hk_program_pid" 2>/dev/null ||
            hk_fail "the program ended while waiting for the window \"$title\""
        sleep 0.1
    done
    hk_fail "no window \"$title\" appeared"
}

# True when the program shows no window with this title.
hk_no_window() {
    [ -z "$(hk_windows_titled "$1")" ]
}

# Waits up to 10 s for a window to be unmapped or destroyed.
hk_wait_gone() {
    local id=$1 i
    for i in $(seq 100); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' || return 0
        sleep 0.1
    done
    hk_fail "window $id is still shown"
}

# Gives the window the keyboard focus and types the keys, as a user would.
hk_key() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id"
    xdotool key --clearmodifiers "$@"
}

# True when the two pictures differ; a picture that cannot be compared fails the test.
hk_pictures_differ() {
    local pixels status=0
    pixels=$(compare -metric AE "$1" "$2" null: 2>&1) || status=$?
    [ "$status" -le 1 ] || hk_fail "compare could not compare $1 and $2: $pixels"
    [ "$pixels" != 0 ]
}

# Takes a picture of the window into FILE once it has stopped changing (up to 5 s).
hk_wait_settled() {
    local id=$1 file=$2 i
    import -window "$id" "$file"
    for i in $(seq 20); do
        sleep 0.25
        import -window "$id" "$file.next.png"
        if ! hk_pictures_differ "$file" "$file.next.png"; then
            rm -f "$file.next.png"
            return 0
        fi
        mv "$file.next.png" "$file"
    done
    hk_fail "the window kept changing for 5 s"
}
