#!/usr/bin/env bash
# End to end over a pty in real time: qx71-radio on the bench, the bus
# services on the other side through the host serial device backend.
# Stop, serial and model, 10 blocks, reset; then the radio's recorded frames
# and its saved image are checked against what was read.
set -euo pipefail
BUILD=${QX71_BUILD_DIR:?QX71_BUILD_DIR not set}
RADIO=$BUILD/qx71-radio
BENCH=$BUILD/tests/bench/bench_bus_read
for f in "$RADIO" "$BENCH"; do
  [ -x "$f" ] || { echo "radio_pty: $f is not built"; exit 1; }
done

work=$(mktemp -d)
radio_pid=
cleanup() {
  local rc=$?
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

mkfifo "$work/console"
# The console stays open on fd 3 so the radio keeps reading commands.
"$RADIO" --image "$work/radio.img" --model 82 --serial E2E0000042 <"$work/console" >"$work/radio.out" 2>&1 &
radio_pid=$!
exec 3>"$work/console"

dev=
for _ in $(seq 50); do
  dev=$(sed -n 's/^qx71-radio: serial line on //p' "$work/radio.out")
  [ -n "$dev" ] && break
  sleep 0.1
done
[ -n "$dev" ] || { echo "radio_pty: qx71-radio printed no device"; cat "$work/radio.out"; exit 1; }

timeout 60 "$BENCH" --device "$dev" --blocks 10 --out "$work/read.bin" | tee "$work/bench.out"
grep -q '^radio serial E2E0000042, model K71R5WJP4C$' "$work/bench.out"
grep -q '^PASS$' "$work/bench.out"

echo frames >&3
for _ in $(seq 50); do
  [ "$(grep -c '^cmd ' "$work/radio.out" || true)" -ge 16 ] && break
  sleep 0.1
done
seq_got=$(grep '^cmd ' "$work/radio.out" | awk '{print $2 "/" $4 "/" $10}' | tr '\n' ' ')
seq_want="21/0/952 79/9/952 79/3/952 21/0/952 79/2/952 21/0/952 2E/2/952 "
for _ in $(seq 10); do seq_want+="79/9/7680 "; done
seq_want+="23/0/7680 "
if [ "$seq_got" != "$seq_want" ]; then
  echo "radio_pty: frames differ"
  echo " got:  $seq_got"
  echo " want: $seq_want"
  exit 1
fi

echo quit >&3
exec 3>&-
wait "$radio_pid"
radio_pid=
# The radio kept its image; the 80 bytes read are its first 80.
cmp -n 80 "$work/radio.img" "$work/read.bin"
echo "radio_pty: ok"
