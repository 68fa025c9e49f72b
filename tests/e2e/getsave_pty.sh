#!/usr/bin/env bash
# End to end in real time: the program in a real terminal (tmux) against
# qx71-radio on a pty.  READ the radio, then PROGRAM it back (verified by
# its read-back); checks what the radio kept in its image file after the
# reset, and the program's CPU time against wall time for READ + PROGRAM
# with its read-back (target < 5%).
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
E2E_NAME=getsave_pty
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$RADIO" "$MODULE"
need_tmux

start_radio --image "$work/radio.img" --model 2 --serial E2E0000001
# The factory codeplug as it left the factory, for comparing later.
echo "save $work/factory.img" >&3
radio_says "save $work/factory.img done"

cp "$MODULE" "$work/"
tmux new-session -d -s "$session" -x 80 -y 25 -c "$work" \
  "TERM=xterm-256color '$QX71' --com1 '$dev'; sleep 30"
sleep 0.5
qx71_pid=$(pgrep -n -f -- "$QX71 --com1 $dev" || true)
[ -n "$qx71_pid" ] || fail "qx71 did not start"

# A fresh folder: the setup menu comes first, then the title screen.
past_first_start
keys F3
until_screen "GET / SAVE MENU"

# READ, then PROGRAM, timed together.
t0=$(date +%s.%N)
c0=$(cpu_seconds "$qx71_pid")
read_radio "the radio"
keys F8
until_screen "Press F8 AGAIN To Program Radio"
keys F8
until_screen "Programming Codeplug Block" 10
until_screen "Programming Codeplug Block  320 of 320." "$program_deadline"
until_verified
until_screen "GET / SAVE MENU" 30
t1=$(date +%s.%N)
c1=$(cpu_seconds "$qx71_pid")
screen | grep -qF "Error Number" && fail "an error box came up"

# The radio was reset after programming and saved its codeplug: the
# codeplug read and encoded again is the factory codeplug, byte for byte.
sleep 0.5
cmp "$work/factory.img" "$work/radio.img" || fail "the programmed codeplug differs from the one read"

exit_program
sleep 0.5

share=$(awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" \
  'BEGIN { printf "%.2f", 100 * (c1 - c0) / (t1 - t0) }')
wall=$(awk -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.1f", t1 - t0 }')
echo "getsave_pty: READ + PROGRAM + verify in $wall s wall, program CPU share $share% (target < 5%)"
awk -v s="$share" 'BEGIN { exit !(s < 5) }' || fail "the program used $share% CPU"
echo "getsave_pty: ok"
