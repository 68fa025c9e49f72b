#!/usr/bin/env bash
# Bus failures said in words where the technician looks, on the pty bench:
# a radio port whose device is missing, and one this user may not open (run
# as a user without root rights), are said at once by what is wrong, not
# after the bus has waited out its time-outs; a radio switched off, or one
# that refuses, gives the error box with the number's text and what to
# check, and the status line keeps it.  A PROGRAM cut short by the radio
# (no-program answers from block 100 on) says that the radio holds a partly
# written codeplug, and a READ of it afterwards says its last PROGRAM did
# not finish.  The program runs scripted sessions in real time against
# qx71-radio on a pty.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
E2E_NAME=bus_errors
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$RADIO" "$MODULE"
need_tmux

cp "$QX71_SOURCE_DIR/tests/screens/cfg/SHELLDEF.CFG" "$work/QX71.CFG"
cp "$MODULE" "$work/"

# read_session FILE LINES...: a scripted READ from the main menu, then the
# lines given (the box to see), then back out of the program.
read_session() {
  local file=$1
  shift
  {
    if [ -n "${START_BOX:-}" ]; then
      printf '%s\n' 'until "Press Any Key To Continue"' 'key Enter' "until \"$START_BOX\"" 'key F2' \
        'until "Select Function Key F1 - F10."'
    else
      qxs_past_title
    fi
    printf '%s\n' 'key F3' 'until "GET / SAVE MENU"' 'key F2' "$@"
    qxs_exit
  } >"$file"
}
# run_session DIR FILE DEVICE [RUNNER...]: the session in real time, its
# wall time in seconds in $took; fails with what it printed.
run_session() {
  local dir=$1 file=$2 device=$3
  shift 3
  local start end out
  start=$(date +%s.%N)
  out=$(cd "$dir" && "$@" "$QX71" --script "$file" --com1 "$device" --com2 none --lpt1 none 2>&1) ||
    fail "the session $file on $device failed: $out"
  end=$(date +%s.%N)
  took=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
}
# Said at once: well inside the bus's first time-out of about 10 s.
at_once() { awk -v t="$took" 'BEGIN { exit !(t < 5) }' || fail "$1 took $took s, not at once"; }

# ---- A radio port whose device is missing ---------------------------------
read_session "$work/missing.qxs" \
  'until "COM 1 Device Does Not Exist:" 10' \
  'until "/nonexistent/ttyUSB9"' \
  'until "Is The Adapter Plugged In?  Is It"' \
  'until "The Device Given To --com1?"' \
  'key F2' 'until "GET / SAVE MENU"' \
  'expect 42 4 "COM 1 Device Does Not Exist:"' \
  'expect 42 5 " /nonexistent/ttyUSB9"'
run_session "$work" "$work/missing.qxs" /nonexistent/ttyUSB9
at_once "the missing device"

# ---- A radio port this user may not open ------------------------------------
start_radio --model 2 --serial SIM0000001
if command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null &&
  setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$QX71"; then
  # The radio's pty, root's alone, as a serial device the user is not
  # given (not in its group).
  chown root:root "$dev"
  chmod 600 "$dev"
  bench=$work/nobody
  mkdir "$bench"
  cp "$work/QX71.CFG" "$MODULE" "$bench/"
  chmod 777 "$bench"
  chmod 755 "$work"
  # The launcher says so once at the start, as for any port that cannot
  # carry the bus; READ says it again, with what to do.
  START_BOX="COM1 Cannot Carry The Radio Bus:" read_session "$work/denied.qxs" \
    'until "COM 1 Device Cannot Be Opened:" 10' \
    "until \"$dev: Permission denied\"" \
    'until "Permission denied: Add The User To"' \
    'until "Group dialout, Then Log In Again."' \
    'key F2' 'until "GET / SAVE MENU"' \
    'expect 42 4 "COM 1 Device Cannot Be Opened:"' \
    "expect 42 5 \" $dev: Permission denied\""
  chmod 644 "$work/denied.qxs"
  run_session "$bench" "$work/denied.qxs" "$dev" setpriv --reuid=65534 --regid=65534 --clear-groups
  at_once "the refused device"
  chmod 620 "$dev"
else
  echo "$E2E_NAME: cannot run as another user here (the refused device is not tried)"
fi

# ---- The radio switched off, and a radio that refuses -----------------------
# row NUMBER FAULT TEXT ADVICE: the READ box and the status line after it,
# with the radio made so on the console ("power off" or a fault).
row() {
  local n=$1 how=$2 text=$3 advice=$4
  if [ "$how" = "power off" ]; then bench "power off" "radio off"; else bench "fault $how" "fault $how set"; fi
  read_session "$work/row$n.qxs" \
    "until \"Error Number   $n Has Occurred:\" 60" \
    'until "Serial Bus Error"' \
    "until \"$text\"" \
    "until \"$advice\"" \
    'key F2' 'until "GET / SAVE MENU"' \
    'expect 42 4 "Serial Bus Error:"' \
    "expect 42 5 \" $text\""
  run_session "$work" "$work/row$n.qxs" "$dev"
  # The radio may be left in fast mode by a reset that never got through:
  # switched off and on, it starts afresh at 952 baud.
  bench "clear" "faults cleared"
  bench "power off" "radio off"
  bench "power on" "radio on"
}
row 5 "power off" "#5 - Power Failure" "Radio Switched Off?  Check Cable, Box."
row 2 "noanswer:always" "#2 - No Acknowledge" "No Answer: Radio On?  Right COM Port?"
row 8 "nak:always" "#8 - Negative Acknowledge" "Radio Refused: Power It Off And On."

# ---- A PROGRAM cut short ----------------------------------------------------
start_on_bench "sleep 30"
keys F3
until_screen "GET / SAVE MENU"
read_radio "the first READ"
keys F8
until_screen "Press F8 AGAIN To Program Radio"
keys F8
until_screen_matching "Programming Codeplug Block +1[0-9][0-9] of" "$program_deadline"
bench "fault noprogram:always" "fault noprogram:always set"
until_screen "Error Number   9 Has Occurred:" 60
until_screen "#9 - No-Program Acknowledge"
keys F2
until_screen "The Radio Holds A Partly Written"
until_screen "Codeplug: PROGRAM It Again Before"
until_screen "It Leaves The Bench."
keys F2
until_screen "GET / SAVE MENU"
screen | grep -qF "#9 - No-Program Acknowledge" || fail "the status line does not keep the error"
bench "clear" "faults cleared"
# Power off and on, as the box says: the radio reads as whole (every block
# has its checksum), and the READ says what it is.
bench "power off" "radio off"
bench "power on" "radio on"
keys F2
until_screen "The Last PROGRAM Of SIM0000001" "$read_deadline"
until_screen "Did Not Finish: The Radio Holds"
keys F2
until_screen "GET / SAVE MENU" 30
no_error_box "the READ after the PROGRAM cut short"
exit_program
