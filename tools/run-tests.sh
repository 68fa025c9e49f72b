#!/bin/sh
# `make test`'s run of the suite: tools/run-tests.sh BUILD JOBS [CTEST OPTION...]
# Every test runs once.  A real-time test (label `realtime`: a pty at the
# bus rate, a terminal in tmux, a timing against the real clock) that fails
# runs once more, alone: it can miss a deadline when the machine is busy
# with other work, while a real fault fails both times.  Every such rerun
# is named at the end with its outcome, so an intermittent fault is seen;
# any other test fails on its first failure.
build=$1 jobs=$2
shift 2
failed_log=$build/Testing/Temporary/LastTestsFailed.log
rm -f "$failed_log"
status=0
ctest --test-dir "$build" "$@" --output-on-failure -j "$jobs" || status=$?
[ "$status" -eq 0 ] && exit 0
[ -f "$failed_log" ] || exit "$status"
# The real-time tests of this build, one name a line.
realtime=$(ctest --test-dir "$build" -N -L realtime | sed -n 's/^ *Test *#[0-9]*: //p')
firm= reruns=
for name in $(sed 's/^[0-9]*://' "$failed_log"); do
  if printf '%s\n' "$realtime" | grep -qxF -- "$name"; then
    reruns="$reruns $name"
  else
    firm="$firm $name"
  fi
done
summary=
final=0
[ -n "$firm" ] && final=1
for name in $reruns; do
  echo "--- $name failed: run once more (real-time test)"
  if ctest --test-dir "$build" "$@" --output-on-failure -R "^$name\$"; then
    summary="$summary
rerun: $name failed, then passed on its second run"
  else
    summary="$summary
rerun: $name failed twice"
    final=1
  fi
done
[ -n "$summary" ] && printf '%s\n' "--- real-time tests run twice:$summary"
for name in $firm; do echo "failed: $name (not rerun: not a real-time test)"; done
exit "$final"
