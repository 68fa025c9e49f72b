#!/usr/bin/env bash
# The terminal's size in a real terminal (tmux), in real time:
# - made too small during a READ and enlarged again, the block counter is
#   back on the screen within a second while the READ goes on;
# - while the "needs a terminal of 80x25" notice is up, keys reach nothing:
#   F8 F8 programs no radio and F2 starts no READ (the radio's image file,
#   written at every reset, stays untouched).
E2E_NAME=terminal_resize
. "$(dirname "$0")/lib.bash"
need_built "$QX71"
need_tmux

cp "$QX71_SOURCE_DIR/tests/screens/cfg/SHELLDEF.CFG" "$work/QX71.CFG"
tmux new-session -d -s "$session" -x 80 -y 25 -c "$work" \
  "TERM=xterm-256color '$QX71' --com1 sim:radio.img --com2 none --lpt1 none; sleep 30"
tmux set-option -t "$session" window-size manual >/dev/null 2>&1 || true
resize() { tmux resize-window -t "$session" -x "$1" -y "$2"; }

past_title
keys F3
until_screen "GET / SAVE MENU"

# READ in real time; in the middle of it the terminal shrinks and grows.
keys F2
until_screen "Reading Codeplug Block" 10
sleep 1
resize 60 20
until_screen "needs a terminal of 80x25" 3
sleep 1
resize 80 25
until_screen "Reading Codeplug Block" 1
first=$(screen | grep -o 'Reading Codeplug Block *[0-9]*' | grep -o '[0-9]*$')
sleep 1.5
second=$(screen | grep -o 'Reading Codeplug Block *[0-9]*' | grep -o '[0-9]*$')
[ -n "$first" ] && [ -n "$second" ] && [ "$second" -gt "$first" ] ||
  fail "the block counter does not move after the resize ($first, then $second)"
screen | grep -qF "needs a terminal" && fail "the notice stayed on the screen"
until_screen "GET / SAVE MENU" "$read_deadline"
screen | grep -qF "Error Number" && fail "the READ failed"
until_screen "Model:" 5

# Keys behind the notice: nothing happens.
[ -f "$work/radio.img" ] || fail "the READ's reset saved no radio image"
before=$(stat -c %Y.%y "$work/radio.img")
resize 60 20
until_screen "needs a terminal of 80x25" 3
keys F8
keys F8
keys F2
sleep 2
resize 80 25
until_screen "GET / SAVE MENU" 2
sleep 1
screen | grep -qE "Programming|Reading Codeplug|Press F8 AGAIN" && fail "a key behind the notice acted"
[ "$(stat -c %Y.%y "$work/radio.img")" = "$before" ] || fail "the radio was reset (programmed or read) behind the notice"
# Once the screen is back, keys work again.
keys F8
until_screen "Press F8 AGAIN To Program Radio" 3
keys F10
echo "terminal_resize: ok"
