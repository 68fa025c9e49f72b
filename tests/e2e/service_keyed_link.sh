#!/usr/bin/env bash
# SERVICE on the bench in real time: the link lost while the transmitter is
# keyed.  Leaving the screen then keeps the technician on a box that says
# the transmitter may still be on; the program tries to de-key every few
# seconds by itself, and the box closes once the radio answers de-keyed.
# F2 on the box says the radio was switched off by hand.  The program runs
# in a real terminal (tmux) against qx71-radio on a pty; the link is cut at
# the radio's console (no echo, nothing heard: a pulled cable), and the
# radio goes on transmitting.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
E2E_NAME=service_keyed_link
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$RADIO" "$MODULE"
need_tmux

box_line1="Radio Does Not Answer: Transmitter"
box_line2="May Still Be ON.  Switch The Radio"
# box_stands WHAT: the box is on the screen, and the radio still transmits.
box_stands() {
  until_screen "$box_line1" 60
  until_screen "$box_line2" 1
  until_screen "OFF If It Does Not Answer Soon." 1
  until_screen "Press F2 Once It Is Switched OFF." 1
  [ "$(on_air)" != "TX off" ] || fail "$1: the radio stopped transmitting with the link cut"
}

start_radio --model 2 --serial SIM0000001
cp "$MODULE" "$work/"
start_on_bench "sleep 30"

# ---- The radio answers again: the box closes with no key pressed ----------
key_tx_power "F10 with the link cut"
t0=$(date +%s.%N)
bench "fault noecho:always" "fault noecho:always set"
keys F10
box_stands "F10 with the link cut"
t1=$(date +%s.%N)
sleep 4  # at least one more try at de-keying, which the radio does not hear
screen | grep -qF "$box_line1" || fail "the box closed while the radio did not answer"
[ "$(on_air)" != "TX off" ] || fail "the radio stopped transmitting with the link cut"
bench "clear" "faults cleared"
t2=$(date +%s.%N)
# A try every 3 s, each one a few seconds long while the radio is deaf.
for ((i = 0; i < 300; i++)); do
  screen | grep -qF "$box_line1" || break
  sleep 0.1
done
screen | grep -qF "$box_line1" && fail "the box did not close once the radio answered"
t3=$(date +%s.%N)
[ "$(on_air)" = "TX off" ] || fail "the box closed, and the radio still transmits"
# De-keyed by the program's own tries, on the radio it still holds in
# service mode: not by a reset on the way out.
bench "status" "baud"
grep -qF "serial SIM0000001, 7680 baud, stopped for servicing" "$work/radio.out" ||
  fail "the radio on the bench: $(cat "$work/radio.out")"
# F10 leaves the adjustment screen only: the alignment menu.
until_screen "RADIO ALIGNMENT MENU" 10
awk -v a="$t0" -v b="$t1" -v c="$t2" -v d="$t3" \
  'BEGIN { printf "service_keyed_link: box %.1f s after the leave, closed %.1f s after the link came back\n", b - a, d - c }'

# ---- Switched off while keyed, on the screen --------------------------------
# The next key finds the radio silent: the screen says at once that the
# transmitter's state is not known (no "TRANSMITTER ON" left standing), and
# once the radio is back the program fetches it and de-keys it, no key
# pressed.  From the alignment menu the first case ended on.
keys F7
until_screen "Alignment Value  : TX POWER SET"
keys F6
until_screen "TRANSMITTER ON" 20
until_keyed "switched off while keyed"
bench "power off" "radio off"
keys Up
until_screen "TRANSMITTER STATE UNKNOWN" 30
until_screen "Trying To De-Key It..." 1
screen | grep -qF "TRANSMITTER ON" && fail "TRANSMITTER ON stands while the radio does not answer"
sleep 4
screen | grep -qF "TRANSMITTER STATE UNKNOWN" || fail "the unknown state went while the radio was off"
bench "power on" "radio on"
until_screen "Radio Answering Again." 30
until_screen "TRANSMITTER OFF" 1
screen | grep -qF "TRANSMITTER STATE UNKNOWN" && fail "the unknown state stands after the radio answered"
[ "$(on_air)" = "TX off" ] || fail "the radio transmits after it answered again"
echo "$E2E_NAME: switched off while keyed: state unknown at once, de-keyed without a key"

# ---- Switched off by hand: F2 leaves the box --------------------------------
keys Escape
until_screen "MAIN MENU" 30
key_tx_power "Esc with the link cut"
bench "fault noecho:always" "fault noecho:always set"
keys Escape
box_stands "Esc with the link cut"
bench "power off" "radio off"
keys F2
for ((i = 0; i < 50; i++)); do
  screen | grep -qF "$box_line1" || break
  sleep 0.1
done
screen | grep -qF "$box_line1" && fail "F2 did not leave the box"
# Esc leaves every level: back on the main menu.
until_screen "MAIN MENU" 30
[ "$(on_air)" = "radio off" ] || fail "the radio on the bench: $(on_air)"
echo "$E2E_NAME: ok"
