#!/usr/bin/env bash
# A port in use is nobody else's, whoever asks (this runs as root too):
# during a READ over a pty to qx71-radio, --check-port on that port and a
# second program on it are refused with "in use by process N" and change
# nothing on it; the READ goes on and ends without an error.
E2E_NAME=port_lock
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$RADIO"
need_tmux

start_radio --model 2 --serial E2E0000077
start_read "sleep 30"
sleep 1

rate() { stty -F "$dev" speed 2>/dev/null || echo "?"; }
before=$(rate)
out=$("$QX71" --check-port "$dev") && fail "the check passed a port in use: $out"
[ "$out" = "FAIL $dev is in use by process $qx71_pid - the check changes nothing on a port in use" ] ||
  fail "the check said: $out"
[ "$(rate)" = "$before" ] || fail "the check changed the rate of a port in use ($before, then $(rate))"

echo quit >"$work/second.qxs"
err=$("$QX71" --com1 "$dev" --script "$work/second.qxs" --virtual-time 2>&1 >/dev/null) &&
  fail "a second program took a port in use"
[ "$err" = "qx71: --com1 $dev: in use by process $qx71_pid" ] || fail "the second program said: $err"

until_screen "GET / SAVE MENU" "$read_deadline"
screen | grep -qF "Error Number" && fail "the READ failed beside the check"
until_screen "Model: K71R5WJN1C" 5
exit_program
for _ in $(seq 30); do kill -0 "$qx71_pid" 2>/dev/null || break; sleep 0.1; done
# Free again once the program is gone.
"$QX71" --check-port "$dev" >/dev/null || fail "the port stayed locked after the program ended"
echo "port_lock: ok"
