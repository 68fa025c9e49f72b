#!/bin/sh
# Starts the program in BUILD/demo with the virtual radio on COM1 and a
# second radio of the same model, fresh from the factory, on COM2 (the
# radio to CLONE into).  A first start makes the demo's QX71.CFG (archive
# path C:\ARCHIVE, backup path C:\BACKUP, both folders inside BUILD/demo)
# by a scripted run of the program's own setup screen, so the demo opens
# at the title screen, not in SETUP.
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
mkdir -p "$build/demo"
cd "$build/demo"
for f in QX71OVL1.OVL QX71OVL2.OVL QX71.HLP; do
  [ -f "../$f" ] && cp -f "../$f" .
done
if [ ! -f QX71.CFG ]; then
  mkdir -p ARCHIVE BACKUP
  ../qx71 --script "$here/demo-setup.qxs" --virtual-time --com1 none --com2 none --lpt1 none >/dev/null ||
    echo "run-demo.sh: the demo's QX71.CFG could not be made; the program opens SETUP first" >&2
fi
# The radio on COM1 keeps what the demo programs into it (radio.img), until a
# build ships another demo radio: the image it came from is kept beside it
# (radio.img.shipped), and a newer one replaces the radio, the earlier image
# being kept as radio.img.old.
img=""
if [ -f ../demo-radio.img ]; then
  if [ -f radio.img ] && ! cmp -s ../demo-radio.img radio.img.shipped; then
    mv -f radio.img radio.img.old
    echo "run-demo.sh: this build ships another demo radio; the earlier one is kept as $build/demo/radio.img.old" >&2
  fi
  if [ ! -f radio.img ]; then
    cp ../demo-radio.img radio.img
    cp ../demo-radio.img radio.img.shipped
  fi
  img=":radio.img"
fi
exec ../qx71 --com1 "sim$img" --com2 sim@91:7761299999
