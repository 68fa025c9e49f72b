#!/bin/sh
# Starts the program in BUILD/demo with the virtual radio on COM1 and a
# second radio of the same model, fresh from the factory, on COM2 (the
# radio to CLONE into).
set -e
build=${1:-build}
mkdir -p "$build/demo"
cd "$build/demo"
for f in QX71OVL1.OVL QX71OVL2.OVL QX71.HLP; do
  [ -f "../$f" ] && cp -f "../$f" .
done
img=""
[ -f ../demo-radio.img ] && { [ -f radio.img ] || cp ../demo-radio.img radio.img; img=":radio.img"; }
exec ../qx71 --com1 "sim$img" --com2 sim@140:7761299999
