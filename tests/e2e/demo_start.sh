#!/usr/bin/env bash
# `make run`'s demo (tools/run-demo.sh) on a first start: it makes its own
# QX71.CFG with the archive and backup folders inside the demo folder, so
# the program opens at the title screen, not in SETUP; the configuration
# screen then shows the two paths, and the demo radio can add and delete
# modes (its model holds up to 99).  The radio keeps what the demo programmed
# into it from one start to the next, until a build ships another demo radio.
E2E_NAME=demo_start
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$BUILD/demo-radio.img" "$BUILD/tools/qx71-codeplug"
need_tmux

b=$work/build
mkdir "$b"
for f in qx71 QX71OVL1.OVL QX71OVL2.OVL QX71.HLP demo-radio.img; do
  [ -e "$BUILD/$f" ] && ln -s "$BUILD/$f" "$b/$f"
done
tmux new-session -d -s "$session" -x 80 -y 25 -c "$work" \
  "TERM=xterm-256color sh '$QX71_SOURCE_DIR/tools/run-demo.sh' '$b'; sleep 30"
until_screen "Press Any Key To Continue" 20
screen | grep -qF "SERVICE SOFTWARE CONFIGURATION MENU" && fail "the demo opened SETUP"
[ -f "$b/demo/QX71.CFG" ] || fail "the demo has no QX71.CFG"
[ -d "$b/demo/ARCHIVE" ] && [ -d "$b/demo/BACKUP" ] || fail "no archive and backup folders in the demo folder"
keys Enter
until_screen "Select Function Key F1 - F10."
keys F9
until_screen "SERVICE SOFTWARE CONFIGURATION MENU"
keys F3
# The screen is drawn a piece at a time: wait for the paths, not the title.
until_screen "Archive C:\\ARCHIVE " 10
until_screen "Backup  C:\\BACKUP " 10
"$BUILD/tools/qx71-codeplug" show "$b/demo/radio.img" | grep -q "^Model .*(code 91)" ||
  fail "the demo radio is not the model that can add and delete modes"
# The next starts, with a program that only says what it was given: a radio
# the demo changed is kept; a radio from another build's demo (an older
# model) is replaced by this build's, the earlier one kept beside it.
s=$work/stub
mkdir -p "$s/demo"
cp "$BUILD/demo-radio.img" "$s/demo-radio.img"
printf '#!/bin/sh\nexit 0\n' > "$s/qx71"; chmod +x "$s/qx71"
sh "$QX71_SOURCE_DIR/tools/run-demo.sh" "$s" 2>/dev/null
cmp -s "$s/demo/radio.img" "$BUILD/demo-radio.img" || fail "a first start did not give the demo radio"
printf 'X' | dd of="$s/demo/radio.img" bs=1 seek=100 conv=notrunc 2>/dev/null
cp "$s/demo/radio.img" "$work/programmed.img"
sh "$QX71_SOURCE_DIR/tools/run-demo.sh" "$s" 2>/dev/null
cmp -s "$s/demo/radio.img" "$work/programmed.img" || fail "the radio lost what the demo programmed into it"
printf 'Y' | dd of="$s/demo-radio.img" bs=1 seek=100 conv=notrunc 2>/dev/null
said=$(sh "$QX71_SOURCE_DIR/tools/run-demo.sh" "$s" 2>&1)
cmp -s "$s/demo/radio.img" "$s/demo-radio.img" || fail "another build's demo radio was kept: $said"
cmp -s "$s/demo/radio.img.old" "$work/programmed.img" || fail "the earlier radio was not kept as radio.img.old"
case $said in *"ships another demo radio"*) ;; *) fail "no word of the new demo radio: $said" ;; esac
echo "$E2E_NAME: ok"
