# Shared by the end-to-end tests (sourced, not run: only *.sh files are
# tests).  Set E2E_NAME first.  Gives a work folder removed on exit, the
# program's tmux session, and qx71-radio on a pty with its console on fd 3.
set -euo pipefail
BUILD=${QX71_BUILD_DIR:?QX71_BUILD_DIR not set}
QX71=$BUILD/qx71
RADIO=$BUILD/qx71-radio
MODULE=$BUILD/QX71OVL1.OVL

work=$(mktemp -d)
session=qx71-$E2E_NAME-$$
radio_pid=
dev=

# need_built FILE...: each must exist.
need_built() {
  local f
  for f; do [ -e "$f" ] || { echo "$E2E_NAME: $f is not built"; exit 1; }; done
}
# need_tmux: a test that drives the program in a terminal is skipped without tmux.
need_tmux() {
  command -v tmux >/dev/null || { echo "$E2E_NAME: tmux is not installed (skipped)"; exit 77; }
}

cleanup() {
  local rc=$?
  tmux kill-session -t "$session" 2>/dev/null || true
  # The radio saves its image as it goes: let it finish before the folder
  # goes, and never let the clean-up decide the test's result.
  if [ -n "$radio_pid" ]; then
    kill "$radio_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$radio_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$radio_pid" 2>/dev/null || true
    wait "$radio_pid" 2>/dev/null || true
  fi
  exec 3>&- 2>/dev/null || true
  rm -rf "$work" 2>/dev/null || true
  exit "$rc"
}
trap cleanup EXIT

fail() {
  echo "$E2E_NAME: $*"
  tmux capture-pane -p -t "$session" 2>/dev/null || cat "$work/radio.out" 2>/dev/null || true
  exit 1
}
screen() { tmux capture-pane -p -t "$session"; }
# until_screen TEXT [SECONDS]: wait for TEXT on the program's screen.
until_screen() {
  local text=$1 limit=${2:-30} i
  for ((i = 0; i < limit * 10; i++)); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "\"$text\" not on the screen within $limit s"
}
# until_screen_matching REGEX [SECONDS]: as until_screen, for a text that
# stands only a moment (a block counter passes a number in 75 ms, less than
# one look at the screen takes on a loaded PC), so a range of it is awaited.
until_screen_matching() {
  local re=$1 limit=${2:-30} i
  for ((i = 0; i < limit * 10; i++)); do
    screen | grep -qE -- "$re" && return 0
    sleep 0.1
  done
  fail "nothing matching \"$re\" on the screen within $limit s"
}
keys() { tmux send-keys -t "$session" "$@"; sleep 0.3; }
# Seconds of CPU (user + system) the process has used.
cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"
}

# Deadlines of the real-time transfers come from the line's own time for a
# whole transfer of the bench's model at 7680 baud (35 units of quiet before
# every request and 10 bits a character on the wire, as bench_getsave counts
# it: READ 25.6 s, PROGRAM 27.2 s), times a stated margin, 3 unless
# QX71_E2E_MARGIN says otherwise: a PC loaded three times over makes it, a
# transfer that stalls or recovers at every block does not.  10 s more for
# what comes before the first block, and EXTRA seconds where a test says why.
line_read_s=25.6
line_program_s=27.2
# deadline LINE_SECONDS [EXTRA]: whole seconds.
deadline() { awk -v s="$1" -v m="${QX71_E2E_MARGIN:-3}" -v x="${2:-0}" 'BEGIN { printf "%d", s * m + 10 + x }'; }
read_deadline=$(deadline "$line_read_s")
program_deadline=$(deadline "$line_program_s")
# The read-back after PROGRAM and CLONE is a READ's worth of blocks.
verify_deadline=$read_deadline

# The virtual radio runs at real-time priority where this machine lets it
# (root, or an rtprio limit), so that a busy PC does not hold its echoes and
# answers back past the bus's character limits; elsewhere it runs as it is.
radio_priority=()
if chrt -f 20 true 2>/dev/null; then radio_priority=(chrt -f 20); fi

# open_radio NAME FD ARGS...: qx71-radio on a pty, its console on fd FD
# (through the fifo $work/NAME.console), what it says appended to
# $work/NAME.out; sets opened_pid and opened_dev (the pty it serves).
open_radio() {
  local name=$1 fd=$2
  shift 2
  mkfifo "$work/$name.console"
  : >"$work/$name.out"
  "${radio_priority[@]}" "$RADIO" "$@" <"$work/$name.console" >>"$work/$name.out" 2>&1 &
  opened_pid=$!
  eval "exec $fd>\"\$work/\$name.console\""
  for _ in $(seq 50); do
    opened_dev=$(sed -n 's/^qx71-radio: serial line on //p' "$work/$name.out")
    [ -n "$opened_dev" ] && return 0
    sleep 0.1
  done
  fail "qx71-radio ($name) printed no device"
}

# start_radio ARGS...: the bench's radio, its console on fd 3, what it says
# in $work/radio.out; sets radio_pid and dev.
start_radio() {
  open_radio radio 3 "$@"
  radio_pid=$opened_pid
  dev=$opened_dev
}

# past_title: from the title screen on to the main menu.
past_title() {
  until_screen "Press Any Key To Continue"
  keys Enter
  until_screen "Select Function Key F1 - F10."
}
# past_first_start: a folder without QX71.CFG: its setup menu left as it
# is, then past_title.
past_first_start() {
  until_screen "SERVICE SOFTWARE CONFIGURATION MENU"
  keys F10
  past_title
}
# exit_program: from a menu below the main menu (F10) out of the program.
exit_program() {
  keys F10
  until_screen "Select Function Key F1 - F10."
  keys F10
  until_screen "Press F10 to Exit to DOS or"
  keys F10
}
# until_verified: after "Programming Codeplug Block  320 of 320.", the
# read-back's counter and then "Codeplug Verified OK.".
until_verified() {
  until_screen "Verifying Codeplug Block" 30
  until_screen "Codeplug Verified OK." "$verify_deadline"
}
# no_error_box WHAT: no radio error box on the screen after WHAT.
no_error_box() { screen | grep -qF "Error Number" && fail "$1 showed an error box"; true; }
# read_radio WHAT: a whole READ of the bench's model from the GET / SAVE
# MENU and back to it, without an error box.
read_radio() {
  keys F2
  until_screen "Reading Codeplug Block" 10
  until_screen "Model: K71R5WJN1C" "$read_deadline"
  until_screen "GET / SAVE MENU"
  no_error_box "READ of $1"
}

# start_on_bench AFTER [OPTION...]: the program in tmux on the radio's pty,
# with the bench configuration and any further options, from the title
# screen on to the main menu; AFTER runs in the pane's shell once the
# program has ended.  Sets qx71_pid.
start_on_bench() {
  local after=$1
  shift
  cp "$QX71_SOURCE_DIR/tests/screens/cfg/SHELLDEF.CFG" "$work/QX71.CFG"
  tmux kill-session -t "$session" 2>/dev/null || true
  tmux new-session -d -s "$session" -x 80 -y 25 -c "$work" \
    "TERM=xterm-256color '$QX71' --com1 '$dev' --com2 none --lpt1 none $*; $after"
  sleep 0.5
  qx71_pid=$(pgrep -n -f -- "$QX71 --com1 $dev" || true)
  [ -n "$qx71_pid" ] || fail "qx71 did not start"
  past_title
}

# start_read AFTER [SECONDS]: start_on_bench, then from the main menu into a
# READ (its block counter on the screen within SECONDS, default 10).
start_read() {
  local after=$1 limit=${2:-10}
  start_on_bench "$after"
  keys F3
  until_screen "GET / SAVE MENU"
  keys F2
  until_screen "Reading Codeplug Block" "$limit"
}

# radio_says TEXT [HOW]: the bench radio says TEXT (in $work/radio.out)
# within 5 s; HOW words the failure ("answer \"status\" with").
radio_says() {
  local text=$1 how=${2:-say} i
  for ((i = 0; i < 50; i++)); do
    grep -qF -- "$text" "$work/radio.out" && return 0
    sleep 0.1
  done
  fail "qx71-radio did not $how \"$text\""
}
# bench COMMAND REPLY: a command on the bench radio's console (fd 3), and
# the reply that says it was done.  What the radio said before goes, unless
# KEEP_OUTPUT=1.
bench() {
  local command=$1 reply=$2
  [ "${KEEP_OUTPUT:-}" = 1 ] || : >"$work/radio.out"
  echo "$command" >&3
  radio_says "$reply" "answer \"$command\" with"
}
# on_air: what the service monitor on the bench reads ("TX off" when the
# radio does not transmit).
on_air() {
  bench "monitor" "monitor: "
  sed -n 's/^monitor: //p' "$work/radio.out"
}
# until_keyed WHAT: the bench's radio transmits within 60 s.
until_keyed() {
  local i
  for ((i = 0; i < 120; i++)); do
    [ "$(on_air)" != "TX off" ] && return 0
    sleep 0.5
  done
  fail "$1: the radio was never keyed"
}

# open_tx_power: from the main menu through SERVICE and the alignment menu
# to the TX POWER SET screen (the module file must be in $work).
open_tx_power() {
  keys F2
  until_screen "SERVICE MENU" 30
  keys F2
  until_screen "RADIO ALIGNMENT MENU"
  keys F7
  until_screen "Alignment Value  : TX POWER SET"
}
# key_tx_power WHAT: open_tx_power, then F6 keys the transmitter, on the
# screen and on the bench's service monitor.
key_tx_power() {
  open_tx_power
  keys F6
  until_screen "TRANSMITTER ON" 20
  until_keyed "$1"
}

# Pieces of scripted sessions (--script) that several tests type.  Each
# prints its lines; a test puts them together with its own, e.g.
#   { qxs_past_title; qxs_read; cat <<'QXS'; } >"$work/session.qxs"
#   key F10
#   QXS
# qxs_past_title: from the title screen on to the main menu.
qxs_past_title() {
  cat <<'QXS'
until "Press Any Key To Continue"
key Enter
until "Select Function Key F1 - F10."
QXS
}
# qxs_first_start: a folder without QX71.CFG: its setup menu left as it is,
# then qxs_past_title.
qxs_first_start() {
  printf '%s\n' 'until "SERVICE SOFTWARE CONFIGURATION MENU"' 'key F10'
  qxs_past_title
}
# qxs_setup_paths ARCHIVE [BACKUP]: a folder without QX71.CFG: in its setup
# menu the archive path (and the backup path) typed under CONFIGURE
# COMPUTER and saved with F8, then qxs_past_title.  The paths as the
# script's type command takes them.
qxs_setup_paths() {
  printf '%s\n' 'until "SERVICE SOFTWARE CONFIGURATION MENU"' 'key F3' 'until "CONFIGURE COMPUTER"' "type \"$1\""
  if [ $# -gt 1 ]; then printf '%s\n' 'key Tab' "type \"$2\"" 'key Tab'; fi
  printf '%s\n' 'key F8' 'key F10' 'until "SERVICE SOFTWARE CONFIGURATION MENU"' 'key F10'
  qxs_past_title
}
# qxs_read: from the main menu a whole READ of a 320-block radio, back on
# the GET / SAVE MENU.
qxs_read() {
  cat <<'QXS'
key F3
until "GET / SAVE MENU"
key F2
until "Reading Codeplug Block  320 of 320"
until "GET / SAVE MENU"
QXS
}
# qxs_change_view: from the GET / SAVE MENU to the CHANGE / VIEW CODEPLUG MENU.
qxs_change_view() {
  cat <<'QXS'
key F10
until "Select Function Key F1 - F10."
key F4
until "CHANGE / VIEW CODEPLUG MENU"
QXS
}
# qxs_program_changes: from a screen of the CHANGE / VIEW CODEPLUG MENU
# back to the main menu, then a PROGRAM of the changed codeplug through
# its list of changes, back on the GET / SAVE MENU.
qxs_program_changes() {
  cat <<'QXS'
key F10
until "CHANGE / VIEW CODEPLUG MENU"
key F10
until "Select Function Key F1 - F10."
key F3
until "GET / SAVE MENU"
key F8
until "Press F8 AGAIN To Program Radio"
key F8
until "F2 Lists Them Before The PROGRAM."
key F2
until "CHANGES SINCE READ OR GET:"
key F10
until "Press F2 To PROGRAM The Radio"
key F2
until "Programming Codeplug Block  320 of 320."
until "GET / SAVE MENU"
QXS
}
# qxs_exit: from a menu below the main menu (F10) out of the program.
qxs_exit() {
  cat <<'QXS'
key F10
until "Select Function Key F1 - F10."
key F10
until "Press F10 to Exit to DOS or"
key F10
QXS
}
