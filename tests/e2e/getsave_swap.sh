#!/usr/bin/env bash
# End to end in real time, with two radios on the bench: the program in a
# real terminal (tmux) against qx71-radio on a pty.  READ radio A; swap
# radio B (another serial number, an alignment and a codeplug of its own)
# onto the bench through the qx71-radio console; PROGRAM must refuse B with
# error 30 and write nothing; CLONE must give B A's codeplug while B keeps
# its own serial number and tuning block.  The images are compared byte
# range by byte range.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
E2E_NAME=getsave_swap
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$RADIO" "$MODULE"
need_tmux
# same FILE1 FILE2 OFFSET LENGTH: the two images agree on that byte range.
same() { cmp -s -i "$(($3)):$(($3))" -n "$(($4))" "$1" "$2"; }
# checksum_ok FILE FIRST LAST: the bytes FIRST..LAST, the checksum at LAST
# included, add up to 0 modulo 256.
checksum_ok() {
  od -An -v -tu1 -j "$(($2))" -N "$(($3 - $2 + 1))" "$1" |
    awk '{ for (i = 1; i <= NF; i++) s += $i } END { exit (s % 256) != 0 }'
}

# radio.out is appended to, so that each console command can start from an
# empty file.
start_radio --image "$work/radio.img" --model 2 --serial E2EA000001
bench "save $work/a.img" "save $work/a.img done"

cp "$MODULE" "$work/"
tmux new-session -d -s "$session" -x 80 -y 25 -c "$work" \
  "TERM=xterm-256color '$QX71' --com1 '$dev' --com2 none; sleep 30"
sleep 0.5

past_first_start
keys F3
until_screen "GET / SAVE MENU"

# READ radio A.
read_radio "radio A"

# Radio B on the bench: the same model, its own serial number, its own
# alignment (tuning block bytes) and an old codeplug that differs from A's
# in both areas.
bench "factory 2 E2EB000002" "factory radio 2 E2EB000002 on the bench"
bench "poke B640 5A A5 3C" "poke B640 done"
bench "poke B681 11" "poke B681 done"
bench "poke B700 42" "poke B700 done"
bench "poke 7838 00 01" "poke 7838 done"
bench "save $work/b0.img" "save $work/b0.img done"
same "$work/a.img" "$work/b0.img" 0x13 10 && fail "radio B has A's serial number"
same "$work/a.img" "$work/b0.img" 0x3B 82 && fail "radio B has A's tuning block"
same "$work/a.img" "$work/b0.img" 0x238 2 && fail "radio B has A's first mode"

# PROGRAM: the codeplug is A's, the radio is B: error 30, nothing written.
bench "clear" "faults cleared"
keys F8
until_screen "Press F8 AGAIN To Program Radio"
keys F8
until_screen "Error Number  30 Has Occurred:" 60
until_screen "Serial Number Does Not Match Radio"
screen | grep -qF "Programming Codeplug Block" && fail "PROGRAM started writing radio B"
keys F2
until_screen "GET / SAVE MENU"
# Every frame radio B heard (the status line after them says the list is
# complete): its serial number was read, then it was reset, and no codeplug
# write came.
: >"$work/radio.out"
echo "frames" >&3
KEEP_OUTPUT=1 bench "status" ", frames "
grep -q "^cmd 79 count 9 addr B613" "$work/radio.out" || fail "PROGRAM did not read radio B's serial number"
grep -q "^cmd 23" "$work/radio.out" || fail "PROGRAM did not let radio B go"
grep -q "^cmd 59" "$work/radio.out" && fail "PROGRAM sent a codeplug write to radio B"
bench "save $work/b1.img" "save $work/b1.img done"
cmp -s "$work/b0.img" "$work/b1.img" || fail "radio B's codeplug changed after the refused PROGRAM"

# CLONE into B.
keys F5
until_screen "Press F5 AGAIN To Clone a Radio"
keys F5
until_screen "Programming Codeplug Block" 60
until_screen "Programming Codeplug Block  320 of 320." "$program_deadline"
until_verified
until_screen "GET / SAVE MENU" 30
screen | grep -qF "Error Number" && fail "CLONE showed an error box"
bench "save $work/b2.img" "save $work/b2.img done"

# B's own: serial number and tuning block (0x3B..0x8C, whose two checksums
# at 0x7F and 0x8C the encoder writes afresh), and a valid checksum over
# the serial number's range.
same "$work/b0.img" "$work/b2.img" 0x13 10 || fail "radio B lost its serial number"
same "$work/b0.img" "$work/b2.img" 0x3B 68 || fail "radio B lost its tuning block (0x3B..0x7E)"
same "$work/b0.img" "$work/b2.img" 0x80 12 || fail "radio B lost its tuning block (0x80..0x8B)"
checksum_ok "$work/b2.img" 0x00 0x2E || fail "bad checksum at 0x2E in radio B"
checksum_ok "$work/b2.img" 0x3B 0x7F || fail "bad checksum at 0x7F in radio B"
checksum_ok "$work/b2.img" 0x80 0x8C || fail "bad checksum at 0x8C in radio B"
# Everything else is A's codeplug.
same "$work/a.img" "$work/b2.img" 0x000 0x13 || fail "radio B differs from A in 0x000..0x012"
same "$work/a.img" "$work/b2.img" 0x01D 0x11 || fail "radio B differs from A in 0x01D..0x02D"
same "$work/a.img" "$work/b2.img" 0x02F 0x0C || fail "radio B differs from A in 0x02F..0x03A"
same "$work/a.img" "$work/b2.img" 0x08D 0x973 || fail "radio B differs from A in 0x08D..0x9FF"
# The radio was reset at the end.  Radio B, swapped in at the console, is
# kept in memory only: the image file of --image is still radio A's, as A
# left the bench.
cmp -s "$work/a.img" "$work/radio.img" || fail "radio A's image file no longer holds radio A"

exit_program
sleep 0.5
echo "getsave_swap: ok"
