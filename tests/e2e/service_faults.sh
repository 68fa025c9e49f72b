#!/usr/bin/env bash
# SERVICE on the bench in real time, the faults a technician meets: the
# radio swapped for another while the link is down (at both rates), and the program ended
# by a signal while the transmitter is keyed (the link lost while keyed is
# service_keyed_link.sh).  The program runs in a real terminal (tmux)
# against qx71-radio on a pty.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
E2E_NAME=service_faults
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$RADIO" "$MODULE"
need_tmux
# Radio 2's image as a factory radio, before it ever met the program.
open_radio ref 4 --model 2 --serial SIM0000777 --quiet
echo "save $work/r2_before.img" >&4
for _ in $(seq 50); do [ -s "$work/r2_before.img" ] && break; sleep 0.1; done
[ -s "$work/r2_before.img" ] || fail "the reference radio saved no image"
kill "$opened_pid"; wait "$opened_pid" 2>/dev/null || true
exec 4>&-

start_radio --model 2 --serial SIM0000001
cp "$MODULE" "$work/"
start_on_bench "sleep 30"

# ---- Another radio on the bench while the link is down ---------------------
open_tx_power
sleep 1
bench "power off" "radio off"
bench "factory 2 SIM0000777" "factory radio 2 SIM0000777 on the bench"
bench "power on" "radio on"
# The technician goes on: F6 keys the transmitter.  The radio that answers
# is another one: the box names both, nothing is written to it.
keys F6
until_screen "Another Radio Answers: SIM0000777" 90
until_screen "Not The Radio Read: SIM0000001"
screen | grep -qF "TRANSMITTER ON" && fail "the screen says TRANSMITTER ON for the second radio"
# Reset before the box: not left stopped at 7680 baud while it stands.
bench "status" "baud"
grep -qF "952 baud, running" "$work/radio.out" || fail "under the box the second radio is $(cat "$work/radio.out")"
[ "$(on_air)" = "TX off" ] || fail "the second radio transmits"
keys F2
until_screen "Select Function Key F1 - F10." 30
bench "save $work/r2_after.img" "save $work/r2_after.img done"
cmp -s "$work/r2_before.img" "$work/r2_after.img" || {
  cmp -l "$work/r2_before.img" "$work/r2_after.img" | head
  fail "the second radio was written to"
}
bench "status" "running"
echo "$E2E_NAME: the second radio was refused, byte for byte as it came"

# ---- The same at the slow rate, the bus quiet while the radios change ------
# At 952 baud (--slow-bus) the radio swapped in hears the next request as
# the first would have and answers it: no failed frame, so only the check
# after a quiet bus finds it before F6 keys it.
bench "factory 2 SIM0000001" "factory radio 2 SIM0000001 on the bench"
start_on_bench "sleep 30" --slow-bus
open_tx_power
sleep 1
bench "power off" "radio off"
bench "factory 2 SIM0000777" "factory radio 2 SIM0000777 on the bench"
bench "power on" "radio on"
sleep 2.5
keys F6
until_screen "Another Radio Answers: SIM0000777" 90
[ "$(on_air)" = "TX off" ] || fail "at the slow rate the second radio transmits"
keys F2
until_screen "Select Function Key F1 - F10." 30
bench "save $work/r2_slow.img" "save $work/r2_slow.img done"
cmp -s "$work/r2_before.img" "$work/r2_slow.img" || fail "at the slow rate the second radio was written to"
echo "$E2E_NAME: at the slow rate too"

# ---- Signals while the transmitter is keyed ---------------------------------
# Whatever ends the program (a fatal signal, or TERM in a scripted session,
# the mode demos and training run in), the radio is reset before it dies:
# de-keyed, out of service, back at 952 baud.
tmux kill-session -t "$session" 2>/dev/null || true
bench "factory 2 SIM0000001" "factory radio 2 SIM0000001 on the bench"
# radio_back_to_normal WHAT
radio_back_to_normal() {
  local i
  for ((i = 0; i < 30; i++)); do [ "$(on_air)" = "TX off" ] && break; sleep 0.2; done
  [ "$(on_air)" = "TX off" ] || fail "$1: the radio still transmits"
  bench "status" "baud"
  grep -qF "952 baud, running" "$work/radio.out" || fail "$1: the radio was not reset: $(cat "$work/radio.out")"
}
# last_frame_is_reset WHAT: the last frame the radio heard is the reset
# (command 23), at the rate the keyed radio listened at.
last_frame_is_reset() {
  local last
  KEEP_OUTPUT=0 bench "frames" "cmd "
  sleep 0.3
  last=$(grep '^cmd ' "$work/radio.out" | tail -1)
  [[ $last == "cmd 23 "*" at 7680 baud" ]] || fail "$1: the last frame was not the reset: $last"
}
# Each signal ends the program as itself (a shell sees 128 + N) after the
# reset; TERM twice within a few milliseconds is one end, the reset whole.
# The radio's frame log begins at the swap each case makes.
for how in QUIT:131 ABRT:134 TERM:143 TERM+TERM:143; do
  sigs=${how%%:*} want=${how##*:}
  rm -f "$work/exit.status"
  bench "factory 2 SIM0000001" "factory radio 2 SIM0000001 on the bench"
  start_on_bench "echo \$? >'$work/exit.status'; sleep 30"
  key_tx_power "SIG$sigs in a terminal"
  if [ "$sigs" = TERM+TERM ]; then
    kill -TERM "$qx71_pid"; kill -TERM "$qx71_pid"
  else
    kill -"$sigs" "$qx71_pid"
  fi
  for _ in $(seq 50); do kill -0 "$qx71_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$qx71_pid" 2>/dev/null && fail "SIG$sigs did not end the program"
  radio_back_to_normal "SIG$sigs in a terminal"
  last_frame_is_reset "SIG$sigs in a terminal"
  for _ in $(seq 20); do [ -s "$work/exit.status" ] && break; sleep 0.1; done
  [ "$(cat "$work/exit.status" 2>/dev/null)" = "$want" ] ||
    fail "SIG$sigs: the shell saw exit status $(cat "$work/exit.status" 2>/dev/null), not $want"
  tmux kill-session -t "$session" 2>/dev/null || true
  echo "$E2E_NAME: SIG$sigs while keyed: radio de-keyed and reset, exit status $want"
done

{
  qxs_past_title
  cat <<'QXS'
key F2
until "SERVICE MENU" 30
key F2
until "RADIO ALIGNMENT MENU"
key F7
until "Alignment Value  : TX POWER SET"
key F6
until "TRANSMITTER ON" 20
wait 120
quit
QXS
} >"$work/keyed.qxs"
# Here the program runs on a thread of its own; the signal is its thread's.
for how in TERM:143 INT:130 HUP:129 TERM+TERM:143; do
  sigs=${how%%:*} want=${how##*:}
  bench "factory 2 SIM0000001" "factory radio 2 SIM0000001 on the bench"
  (cd "$work" && exec "$QX71" --script "$work/keyed.qxs" --com1 "$dev" --com2 none --lpt1 none \
     >"$work/script.out" 2>&1) &
  script_pid=$!
  until_keyed "SIG$sigs in a scripted session"
  if [ "$sigs" = TERM+TERM ]; then
    kill -TERM "$script_pid"; kill -TERM "$script_pid"
  else
    kill -"$sigs" "$script_pid"
  fi
  for _ in $(seq 50); do kill -0 "$script_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$script_pid" 2>/dev/null && fail "SIG$sigs did not end the scripted session"
  status=0
  wait "$script_pid" 2>/dev/null || status=$?
  radio_back_to_normal "SIG$sigs in a scripted session"
  last_frame_is_reset "SIG$sigs in a scripted session"
  [ "$status" = "$want" ] || fail "SIG$sigs in a scripted session: exit status $status, not $want"
  echo "$E2E_NAME: SIG$sigs in a scripted session while keyed: radio de-keyed and reset, exit status $want"
done
