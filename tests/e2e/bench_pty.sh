#!/usr/bin/env bash
# The bus at the line's speed in real time: a full READ and a full PROGRAM
# through the GET/SAVE flows over a pty to qx71-radio, then with the
# in-process radio on the real clock, each against the line's own time.
# bench_getsave prints both ratios, the CPU share and the per-block
# breakdown.  The target is 1.02; this machine runs many builds beside the
# tests, so the bound asserted here (QX71_BENCH_MAX_RATIO, default below) is
# looser, and still well under what a character-by-character echo wait or
# a quiet wait counted twice would give.
E2E_NAME=bench_pty
. "$(dirname "$0")/lib.bash"
BENCH=$BUILD/tests/bench/bench_getsave
need_built "$RADIO" "$BENCH"
max=${QX71_BENCH_MAX_RATIO:-1.03}

start_radio --model 2 --serial E2E0000099
echo "--- over a pty to qx71-radio (bound $max)"
"$BENCH" --device "$dev" --max-ratio "$max" --trace "$work/pty.trace" | tee "$work/pty.out"
grep -q '^PASS$' "$work/pty.out" || fail "over the pty: outside the bound"
echo "--- in process, real clock (bound $max)"
"$BENCH" --real-time --max-ratio "$max" | tee "$work/inproc.out"
grep -q '^PASS$' "$work/inproc.out" || fail "in process: outside the bound"
echo "bench_pty: ok"
