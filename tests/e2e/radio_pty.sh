#!/usr/bin/env bash
# End to end over a pty in real time: qx71-radio on the bench, the bus
# services on the other side through the host serial device backend.
# Stop, serial and model, 10 blocks, reset; then the radio's recorded frames
# and its saved image are checked against what was read.
E2E_NAME=radio_pty
. "$(dirname "$0")/lib.bash"
BENCH=$BUILD/tests/bench/bench_bus_read
need_built "$RADIO" "$BENCH"

start_radio --image "$work/radio.img" --model 82 --serial E2E0000042

timeout 60 "$BENCH" --device "$dev" --blocks 10 --out "$work/read.bin" | tee "$work/bench.out"
grep -q '^radio serial E2E0000042, model K71R5WJP4C$' "$work/bench.out"
grep -q '^PASS$' "$work/bench.out"

echo frames >&3
for _ in $(seq 50); do
  [ "$(grep -c '^cmd ' "$work/radio.out" || true)" -ge 16 ] && break
  sleep 0.1
done
# Command, count, address and rate of each frame, in order.  A frame heard
# twice in a row is the program's retry of it (on a loaded machine an answer
# character can come too late for its 14 ms at 952 baud): counted once.
seq_got=$(grep '^cmd ' "$work/radio.out" | awk '{print $2 "/" $4 "/" $6 "/" $10}' | uniq | tr '\n' ' ')
seq_want="21/0/0000/952 79/9/B613/952 79/3/B61B/952 21/0/0000/952 79/2/B62C/952 21/0/0000/952 2E/2/0000/952 "
for k in $(seq 0 9); do seq_want+="$(printf '79/9/%04X/7680 ' $((0xB600 + 8 * k)))"; done
seq_want+="23/0/0000/7680 "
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
