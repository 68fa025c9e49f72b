#!/usr/bin/env bash
# No radio left stranded, with qx71-radio on a pty, in real time:
# - SIGTERM in the middle of a READ: the program ends the frame, resets the
#   radio (running again, at 952 baud), puts the terminal back and ends;
#   a READ in a new program then succeeds;
# - SIGKILL in the middle of a READ leaves the radio stopped at 7680 baud;
#   the next READ finds it silent at the slow rate, its recovery tries the
#   fast rate too, says the radio had been left stopped (not keyed), and
#   the READ succeeds;
# - SIGKILL in SERVICE while keyed leaves the radio transmitting: the next
#   READ finds it the same way, de-keys it and says so.
E2E_NAME=kill_during_read
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$RADIO" "$MODULE"
need_tmux

start_radio --model 2 --serial E2E0000055
cp "$MODULE" "$work/"

# The radio's own word on its state (the console's status line).
radio_status() {
  local n0 i
  n0=$(grep -c '(model code 2 = ' "$work/radio.out" || true)
  echo status >&3
  for ((i = 0; i < 30; i++)); do
    if [ "$(grep -c '(model code 2 = ' "$work/radio.out" || true)" -gt "$n0" ]; then
      grep '(model code 2 = ' "$work/radio.out" | tail -1
      return 0
    fi
    sleep 0.1
  done
  fail "qx71-radio gave no status"
}

# After a SIGKILL the recovery first finds the radio at the fast rate: the
# READ's counter may take longer to come (the first argument, seconds), and
# the READ to its end the time of that recovery more (five attempts of up
# to 6 s each at the slow rate, 30 s).
start_program() { start_read "echo ended; sleep 60" "${1:-10}"; }
read_to_the_end() {
  until_screen "GET / SAVE MENU" "$(deadline "$line_read_s" 30)"
  screen | grep -qF "Error Number" && fail "the READ after the kill failed"
  until_screen "Model: K71R5WJN1C" 5
}
gone() {
  local i
  for ((i = 0; i < 50; i++)); do kill -0 "$qx71_pid" 2>/dev/null || return 0; sleep 0.1; done
  fail "the program did not end within 5 s of $1"
}

# SIGTERM.
start_program
sleep 2
kill -TERM "$qx71_pid"
gone SIGTERM
until_screen "ended" 3
[ "$(tmux display -p -t "$session" '#{alternate_on}')" = 0 ] || fail "the terminal was left on the full screen"
s=$(radio_status)
grep -q ", 952 baud, running," <<<"$s" || fail "SIGTERM left the radio: $s"
start_program
read_to_the_end

# SIGKILL: nothing can be done on the way out.
keys F2
until_screen "Reading Codeplug Block" 10
sleep 2
kill -KILL "$qx71_pid"
gone SIGKILL
s=$(radio_status)
grep -q ", 7680 baud, stopped for servicing," <<<"$s" || fail "after SIGKILL the radio is: $s"
start_program 60
# The READ says what its recovery found before it ends.
until_screen "The Radio Was Found Stopped For" "$(deadline "$line_read_s" 30)"
until_screen "(Not Keyed).  It Is Reset Now." 1
keys F2
read_to_the_end
s=$(radio_status)
grep -q ", 952 baud, running," <<<"$s" || fail "the READ left the radio: $s"

# SIGKILL while keyed in SERVICE: the radio goes on transmitting.
keys F10
until_screen "Select Function Key F1 - F10."
key_tx_power "SIGKILL while keyed"
kill -KILL "$qx71_pid"
gone SIGKILL
[ "$(on_air)" != "TX off" ] || fail "the radio stopped transmitting at the SIGKILL"
start_program 60
until_screen "A Transmitter Had Been Left Keyed:" "$(deadline "$line_read_s" 30)"
until_screen "It Is De-Keyed And Reset Now." 1
[ "$(on_air)" = "TX off" ] || fail "the READ said de-keyed, and the radio transmits"
keys F2
read_to_the_end
s=$(radio_status)
grep -q ", 952 baud, running," <<<"$s" || fail "the READ left the radio: $s"
echo "kill_during_read: ok"
