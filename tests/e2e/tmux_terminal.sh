#!/bin/sh
# The real binary in a real terminal (tmux, 80x25): the screen read back
# with capture-pane, the bytes one keypress sends, the CPU used while idle,
# and the terminal put back when the program is told to stop (SIGTERM).
# Prints the two performance figures.
set -u
build=${QX71_BUILD_DIR:?}
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed"; exit 77; }
export LANG=C.UTF-8

work=$(mktemp -d "${TMPDIR:-/tmp}/qx71-e2e-XXXXXX")
sock="qx71-e2e-$$"
cleanup() { tmux -L "$sock" kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT INT TERM
for f in QX71OVL1.OVL QX71OVL2.OVL QX71.HLP; do
  [ -f "$build/$f" ] && cp "$build/$f" "$work/"
done

fail() { echo "FAIL: $*"; tmux -L "$sock" capture-pane -p 2>/dev/null; exit 1; }
screen() { tmux -L "$sock" capture-pane -p; }
wait_for() {  # TEXT SECONDS
  n=0
  while [ $n -lt $(( $2 * 10 )) ]; do
    screen | grep -qF "$1" && return 0
    sleep 0.1; n=$((n + 1))
  done
  return 1
}

# The program runs under a shell that says how it ended, and the shell reaps
# it: whether tmux reaps the process of a pane is not the program's affair.
tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 \
  "cd '$work' && '$build/qx71' --com1 sim --com2 none --lpt1 none; echo \"ended \$?\"; sleep 60"

wait_for "VORANTEK Radio Service Software" 10 || fail "the program's header never appeared"
screen | head -1 | grep -q "^╔═══" || fail "the frame is not drawn with box characters"
[ "$(tmux -L "$sock" display -p '#{alternate_on}')" = 1 ] || fail "not on the terminal's full screen"
shell=$(tmux -L "$sock" list-panes -F '#{pane_pid}')
pid=$(pgrep -P "$shell" -x qx71 | head -1)
[ -n "$pid" ] || fail "no qx71 process under the pane's shell"

# One keypress that changes one status line: the bytes sent to the terminal.
tmux -L "$sock" pipe-pane -o "cat >> '$work/out.bin'"
sleep 0.3
tmux -L "$sock" send-keys F2
wait_for "Key Not Defined." 5 || fail "F2 in the setup menu gave no message"
sleep 0.5
tmux -L "$sock" pipe-pane
bytes=$(wc -c < "$work/out.bin")
echo "bytes for one keypress (one status line): $bytes"
[ "$bytes" -gt 0 ] || fail "nothing was sent for the keypress"
[ "$bytes" -le 600 ] || fail "a status-line change sent $bytes bytes (whole screen?)"

# Idle: a program waiting for a key sleeps until the key comes.  Its wake-ups
# (context switches it gave up the processor for) and CPU time over 5 s of
# waiting; a program that polls the keyboard every tick wakes 500 times.
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
wakes() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status"; }
hz=$(getconf CLK_TCK)
t0=$(ticks); w0=$(wakes); sleep 5; t1=$(ticks); w1=$(wakes)
used=$((t1 - t0)); woke=$((w1 - w0))
echo "idle over 5 s: $woke wake-ups, CPU $used ticks of 1/$hz s"
[ "$woke" -le 5 ] || fail "the program woke $woke times in 5 s while waiting for a key"
[ $((used * 200)) -lt $((hz * 5)) ] || fail "idle CPU too high"

# SIGTERM: the program goes and the terminal leaves the full screen.
kill -TERM "$pid"
n=0
while kill -0 "$pid" 2>/dev/null && [ $n -lt 50 ]; do sleep 0.1; n=$((n + 1)); done
if kill -0 "$pid" 2>/dev/null; then
  fail "still running after SIGTERM ($(grep -E '^(State|SigBlk|SigIgn|SigCgt):' "/proc/$pid/status" 2>/dev/null | tr '\n\t' '  '), waiting in $(cat "/proc/$pid/wchan" 2>/dev/null))"
fi
wait_for "ended 143" 3 || fail "the program did not end with the status of SIGTERM"
[ "$(tmux -L "$sock" display -p '#{alternate_on}')" = 0 ] || fail "the terminal was left on the full screen"

# A terminal without colours: the monochrome attributes (bold, reverse),
# never a colour code, and the box characters still drawn.
tmux -L "$sock" kill-server 2>/dev/null
rm -f "$work/QX71.CFG"
tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 \
  "cd '$work' && TERM=vt100 exec '$build/qx71' --com1 sim --com2 none --lpt1 none"
wait_for "VORANTEK Radio Service Software" 10 || fail "no header on a terminal without colours"
screen | head -1 | grep -q "^╔═══" || fail "no box characters on a terminal without colours"
tmux -L "$sock" capture-pane -p -e > "$work/mono.txt"
esc=$(printf '\033')
# 39 and 49 are the terminal's own default colours, not colour codes.
if grep -qE "$esc\[([0-9]+;)*(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;[0-9]+)*m" "$work/mono.txt"; then
  fail "colour codes sent to a terminal without colours"
fi
grep -qE "$esc\[([0-9]+;)*7(;[0-9]+)*m" "$work/mono.txt" || fail "no reverse video on a terminal without colours"
echo "1 passed, 0 failed"
