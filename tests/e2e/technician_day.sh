#!/usr/bin/env bash
# A technician's whole day at the bench, in a real terminal (tmux) and in
# real time, with two virtual radios on ptys (qx71-radio), the archive and
# its backup in folders of their own and the printer writing to a file:
#
#   first start without a configuration: setup, paths, saved
#   READ radio A, SAVE it with a customer ID into the archive and backup
#   CHANGE/VIEW mode 1's frequency, PROGRAM it into A (press twice)
#   GET the saved codeplug back from the archive by its serial number (F6)
#   CLONE it into radio B on the other port
#   SERVICE: align B's transmitter power against the service monitor
#   PRINT the channel information and the alignment summary
#   exit with the confirmation
#
# Every step is checked on the screen, and where it leaves something
# behind, on the radios' memory, the archive files and the printed bytes.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
E2E_NAME=technician_day
. "$(dirname "$0")/lib.bash"
CODEPLUG=$BUILD/tools/qx71-codeplug
need_built "$QX71" "$RADIO" "$CODEPLUG" "$BUILD/QX71OVL1.OVL" "$BUILD/QX71OVL2.OVL" "$BUILD/QX71.HLP"
need_tmux

# Radio B on its own pty, its console on fd 4.
radio_b_pid=
start_radio_b() {
  open_radio radio_b 4 "$@"
  radio_b_pid=$opened_pid
  dev_b=$opened_dev
}
day_cleanup() {
  local rc=$?
  if [ -n "$radio_b_pid" ]; then
    kill "$radio_b_pid" 2>/dev/null || true
    wait "$radio_b_pid" 2>/dev/null || true
  fi
  exec 4>&- 2>/dev/null || true
  (exit "$rc")
  cleanup
}
trap day_cleanup EXIT

# console FD OUT COMMAND REPLY: a console command, and the reply that says
# it was done; the reply line is left in $reply.
console() {
  local fd=$1 out=$2 command=$3 want=$4 i
  : >"$out"
  echo "$command" >&"$fd"
  for ((i = 0; i < 50; i++)); do
    reply=$(grep -F -- "$want" "$out" | tail -1) && [ -n "$reply" ] && return 0
    sleep 0.1
  done
  fail "qx71-radio did not answer \"$command\" with \"$want\""
}
# The program never uses type-ahead: a key pressed while it works is
# dropped.  So a key is pressed only once the screen has stood still for
# half a second, as a technician waits for the screen to settle.
settle() {
  local before now i
  before=$(screen)
  for ((i = 0; i < 100; i++)); do
    sleep 0.5
    now=$(screen)
    [ "$now" = "$before" ] && return 0
    before=$now
  done
}
keys() {
  local k
  for k; do
    settle
    tmux send-keys -t "$session" "$k"
    sleep 0.2
  done
}
radio_a() { console 3 "$work/radio.out" "$@"; }
radio_b() { console 4 "$work/radio_b.out" "$@"; }
# Typed as a person types, one character at a time: the program reads each
# key on its own.
type_text() {
  local i
  settle
  for ((i = 0; i < ${#1}; i++)); do
    tmux send-keys -t "$session" -l "${1:i:1}"
    sleep 0.1
  done
  sleep 0.2
}

start_radio --image "$work/a.img" --model 2 --serial DAYA000001
dev_a=$dev
start_radio_b --image "$work/b.img" --model 2 --serial DAYB000002
# B has an alignment of its own, which CLONE must keep.
radio_b "poke B640 5A A5 3C" "poke B640 done"
radio_b "save $work/b0.img" "save $work/b0.img done"

mkdir -p "$work/bench/ARCH" "$work/bench/BACK"
tmux new-session -d -s "$session" -x 80 -y 25 -c "$work/bench" \
  "TERM=xterm-256color '$QX71' --com1 '$dev_a' --com2 '$dev_b' --drive D=BACK \
   --lpt1 'file:$work/printer.prn'; echo qx71 ended with \$?; sleep 60"
sleep 0.5

# ---- First start: no configuration, so SETUP comes first.
until_screen "SERVICE SOFTWARE CONFIGURATION MENU" 10
keys F3
until_screen "CONFIGURE COMPUTER"
type_text 'C:\ARCH'
keys Tab
type_text 'D:\'
keys Tab
keys F8
for _ in $(seq 50); do [ -f "$work/bench/QX71.CFG" ] && break; sleep 0.1; done
[ -f "$work/bench/QX71.CFG" ] || fail "F8 SAVE wrote no QX71.CFG"
[ "$(stat -c %s "$work/bench/QX71.CFG")" = 212 ] || fail "QX71.CFG is not a 212-byte record"
keys F10
until_screen "SERVICE SOFTWARE CONFIGURATION MENU"
keys F10
past_title

# ---- READ radio A.
keys F3
until_screen "GET / SAVE MENU"
read_radio "radio A"

# ---- SAVE it into the archive, with a customer ID, and into the backup.
keys F7
until_screen "Archive File Does NOT exist"
keys F2
until_screen "Customer ID:"
type_text "DAYSHOP"
keys Enter
keys F8
# "Archive Updated OK." stands only for a moment: the backup screen follows.
until_screen "FILE BACKUP PROCEDURE"
keys F8
until_screen "Archive File Does NOT exist"
keys F2
until_screen "GET / SAVE MENU"
for dir in ARCH BACK; do
  "$CODEPLUG" archive "$work/bench/$dir" --check >"$work/$dir.list" ||
    fail "the $dir archive does not check: $(cat "$work/$dir.list")"
  grep -q "DAYA000001.*DAYSHOP" "$work/$dir.list" || fail "$dir does not list radio A with its customer"
done
# The data file holds what was read from radio A.
radio_a "save $work/a_read.img" "save $work/a_read.img done"
saved=$(find "$work/bench/ARCH" -maxdepth 1 -iname 'A*DAYA000001*' | head -1)
[ -n "$saved" ] || saved=$(find "$work/bench/ARCH" -maxdepth 1 -type f ! -iname '*.dbf' | head -1)
[ -n "$saved" ] || fail "no data file in the archive"
"$CODEPLUG" diff "$saved" "$work/a_read.img" >"$work/diff.out" ||
  fail "the archived codeplug is not radio A's: $(cat "$work/diff.out")"

# ---- CHANGE/VIEW: mode 1 gets 41.2000 MHz on both sides.
keys F10
until_screen "Select Function Key F1 - F10."
keys F4
until_screen "CHANGE / VIEW CODEPLUG MENU"
keys F5
until_screen "MODE CONFIGURATION:  MODE 01 OF"
type_text "41.2000"
keys Enter
type_text "41.2000"
keys Enter
until_screen "Transmit Frequency (MHz) > 41.2000"
keys F10
until_screen "CHANGE / VIEW CODEPLUG MENU"
keys F10
until_screen "Select Function Key F1 - F10."

# ---- PROGRAM it into radio A (F8 twice).
keys F3
until_screen "GET / SAVE MENU"
keys F8
until_screen "Press F8 AGAIN To Program Radio"
keys F8
# The codeplug differs from the one read: its list is offered first.
until_screen "F2 Lists Them Before The PROGRAM."
keys F2
until_screen "CHANGES SINCE READ OR GET:"
keys F10
until_screen "Press F2 To PROGRAM The Radio"
keys F2
until_screen "Programming Codeplug Block" 10
until_screen "Programming Codeplug Block  320 of 320." "$program_deadline"
until_verified
until_screen "GET / SAVE MENU"
no_error_box "PROGRAM of radio A"
radio_a "save $work/a_programmed.img" "save $work/a_programmed.img done"
"$CODEPLUG" show "$work/a_programmed.img" >"$work/a_programmed.txt" ||
  fail "radio A's codeplug does not validate after PROGRAM"
grep -q "41.2000" "$work/a_programmed.txt" || fail "radio A does not hold the new frequency"

# ---- GET the archived codeplug back by typing the serial number (F6).
keys F3
until_screen "RADIO SERIAL NUMBERS"
keys F6
type_text "DAYA000001"
keys Enter
until_screen "DAYA000001"
until_screen "Customer:  DAYSHOP"
keys F8
until_screen "GET / SAVE MENU"
no_error_box "GET of radio A"

# ---- CLONE it into radio B: the radio port becomes COM 2.
keys F10
until_screen "Select Function Key F1 - F10."
keys F9
until_screen "SERVICE SOFTWARE CONFIGURATION MENU"
keys F3
until_screen "CONFIGURE COMPUTER"
# The archive and backup paths, then the radio's port.
keys Tab Tab Tab Up
until_screen "PXU.......................COM 2"
keys F8
keys F10
until_screen "SERVICE SOFTWARE CONFIGURATION MENU"
keys F10
until_screen "Select Function Key F1 - F10."
keys F3
until_screen "GET / SAVE MENU"
keys F5
until_screen "Press F5 AGAIN To Clone a Radio"
keys F5
until_screen "Programming Codeplug Block" 60
until_screen "Programming Codeplug Block  320 of 320." "$program_deadline"
until_verified
until_screen "GET / SAVE MENU"
no_error_box "CLONE into radio B"
radio_b "save $work/b_cloned.img" "save $work/b_cloned.img done"
"$CODEPLUG" show "$work/b_cloned.img" >"$work/b_cloned.txt" || fail "radio B does not validate after CLONE"
grep -q "DAYB000002" "$work/b_cloned.txt" || fail "radio B lost its own serial number"
grep -q "41.2000" "$work/b_cloned.txt" && fail "radio B got the changed codeplug, not the archived one"
# B's own tuning block, but for its two checksums (0x7F, 0x8C), which the
# encoder writes afresh.
cmp -s -i $((0x3B)):$((0x3B)) -n 68 "$work/b0.img" "$work/b_cloned.img" &&
  cmp -s -i $((0x80)):$((0x80)) -n 12 "$work/b0.img" "$work/b_cloned.img" ||
  fail "radio B lost its own alignment"

# ---- SERVICE: B's transmitter power to 40 W on the service monitor.
keys F10
until_screen "Select Function Key F1 - F10."
keys F2
until_screen "SERVICE MENU" 30
keys F2
until_screen "RADIO ALIGNMENT MENU"
keys F7
until_screen "TRANSMITTER OFF"
keys F6
until_screen "TRANSMITTER ON"
radio_b "monitor" "monitor:"
watts() { radio_b "monitor" "monitor:"; sed -n 's/.*TX \([0-9.]*\) W.*/\1/p' <<<"$reply"; }
w=$(watts)
[ -n "$w" ] || fail "the service monitor reads no power while keyed: $reply"
for ((i = 0; i < 126; i++)); do
  awk -v w="$w" 'BEGIN { exit !(w <= 40.0) }' && break
  keys Down
  w=$(watts)
done
awk -v w="$w" 'BEGIN { exit !(w <= 40.0 && w > 35.0) }' || fail "the power did not come down to 40 W: $w W"
setting=$(screen | sed -n 's/.*Present Setting  : *\([0-9]*\).*/\1/p')
[ -n "$setting" ] || fail "no present setting on the screen"
keys F6
until_screen "TRANSMITTER OFF"
keys F8
until_screen "Operation Successful"
keys F10
until_screen "RADIO ALIGNMENT MENU"
keys F10
until_screen "ALIGNMENT CHANGES"
keys F10
until_screen "SERVICE MENU"
keys F10
until_screen "Select Function Key F1 - F10."
radio_b "save $work/b_aligned.img" "save $work/b_aligned.img done"
"$CODEPLUG" show "$work/b_aligned.img" >/dev/null || fail "radio B's codeplug does not validate after SERVICE"

# ---- PRINT the channel information and the alignment summary.
keys F5
until_screen "PRINT MENU"
keys F2
until_screen "Print Complete." 60
keys F7
until_screen "Print Complete." 60
keys F10
until_screen "Select Function Key F1 - F10."
[ -s "$work/printer.prn" ] || fail "nothing was printed"
grep -qa "37.0000" "$work/printer.prn" || fail "the channel report does not show the archived frequency"
grep -qa "41.2000" "$work/printer.prn" && fail "the channel report shows the changed frequency, not the archived one"
grep -qa "DAYB000002" "$work/printer.prn" || fail "the alignment summary does not name radio B"
# Plain ASCII with CR LF line ends and a form feed per page.
LC_ALL=C grep -qP '[^\x00-\x7f]' "$work/printer.prn" && fail "the printout is not plain ASCII"
grep -qa $'\r$' "$work/printer.prn" || fail "the printout has no CR LF line ends"
grep -qa $'\f' "$work/printer.prn" || fail "the printout has no form feed"
grep -qa "$setting" "$work/printer.prn" || fail "the alignment summary does not show the programmed power $setting"

# ---- Exit with the confirmation; the terminal is given back.
keys F10
until_screen "Press F10 to Exit to DOS or"
keys F10
until_screen "qx71 ended with 0" 10
echo "$E2E_NAME: ok (power setting $setting gave $w W)"
