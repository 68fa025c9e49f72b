#!/usr/bin/env bash
# GET from the archive, F7 GET CURRENT, on the bench in real time: a radio
# that is switched off is a bus failure, shown with the bus error box and
# its number, never as a radio missing from the archive; the same radio
# switched on is looked up, and the archive (40 other radios) lacks it.
# The program runs in a real terminal (tmux) against qx71-radio on a pty.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
E2E_NAME=archive_get_current
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$RADIO"
need_tmux

start_radio --model 2 --serial SIM0000001
cp "$QX71_SOURCE_DIR/tests/screens/files/QX71M.DBF" "$work/"
start_on_bench "sleep 30"
keys F3
until_screen "GET / SAVE MENU"
keys F3
until_screen "RADIO SERIAL NUMBERS"
until_screen "SER0000000"

bench "power off" "radio off"
keys F7
until_screen "Has Occurred:" 30
screen | grep -qF "Error Number   5 Has Occurred:" || fail "no bus error box with the number of a radio that is off"
screen | grep -qF "Serial Bus Error" || fail "the box does not say it is a bus error"
screen | grep -qF "Archive File Not Found." && fail "a radio that is off was reported missing from the archive"
keys F2
until_screen "Select Function Key F1 - F10."
screen | grep -qF "SER0000000" || fail "the page did not stay"

bench "power on" "radio on"
keys F7
until_screen "Archive File Not Found." 30
until_screen "Radio Serial Number: SIM0000001" 1
no_error_box "F7 with the radio on"
keys F10
until_screen "GET / SAVE MENU"
echo "$E2E_NAME: ok"
