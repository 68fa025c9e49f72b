#!/usr/bin/env bash
# qx71-radio as a bench tool: --help on stdout with status 0, a prompt at a
# terminal, and `status` naming the radio on the bench (model code and name,
# serial number, rate, state), also after the bench radio is swapped.
E2E_NAME=radio_console
. "$(dirname "$0")/lib.bash"
need_built "$RADIO"
need_tmux

help=$("$RADIO" --help 2>/dev/null) || fail "--help did not exit with status 0"
grep -q '^usage: qx71-radio' <<<"$help" || fail "--help printed no usage on stdout"
grep -q 'K71R5WJN1C' <<<"$help" || fail "--help does not say which radio is on the bench"
"$RADIO" --bogus >/dev/null 2>&1 && fail "an unknown option was accepted"

tmux new-session -d -s "$session" -x 100 -y 25 -c "$work" "'$RADIO'; sleep 30"
until_screen "qx71-radio>" 10
keys "status" Enter
until_screen "K71R5WJN1C (model code 2 = 0x02), serial SIM0000001, 952 baud, running, frames 0" 5
keys "factory 0x52 BENCH00042" Enter
keys "status" Enter
until_screen "K71R5WJP4C (model code 82 = 0x52), serial BENCH00042, 952 baud, running, frames 0" 5
keys "erase" Enter
keys "status" Enter
until_screen "blank board (model code FF), 952 baud, running" 5
keys "power off" Enter
keys "status" Enter
until_screen "powered off" 5
[ "$(screen | grep -c "qx71-radio>")" -ge 5 ] || fail "no prompt after each command"
echo "radio_console: ok"
