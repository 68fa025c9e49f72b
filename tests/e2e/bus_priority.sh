#!/usr/bin/env bash
# Whether bus frames may run at a raised priority is said once by
# --check-port: ok for a process that may (root, or a user whose
# RLIMIT_RTPRIO allows it, as limits.conf's rtprio gives the dialout group),
# n/a with what to do for a user who may not, whose transfers carry on at
# normal priority.  The same for keeping idle processors awake during the
# bus work (the kernel's processor latency device, root's alone unless a
# udev rule gives it to the dialout group).
E2E_NAME=bus_priority
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$RADIO"
command -v setpriv >/dev/null && command -v prlimit >/dev/null ||
  { echo "$E2E_NAME: setpriv or prlimit is not installed (skipped)"; exit 77; }
nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
nobody() { "${nobody[@]}" "$@"; }
nobody true 2>/dev/null || { echo "$E2E_NAME: cannot change user here (skipped)"; exit 77; }
nobody test -x "$QX71" || { echo "$E2E_NAME: $QX71 is not reachable for another user (skipped)"; exit 77; }

start_radio --no-console
chmod 666 "$dev"
check() { "$@" "$QX71" --check-port "$dev" 2>&1 | grep "bus frames run" || true; }
check_awake() { "$@" "$QX71" --check-port "$dev" 2>&1 | grep "idle processors" || true; }

line=$(check prlimit --rtprio=0:0 "${nobody[@]}")
[ "$line" = 'n/a  bus frames run at normal priority: this user may not raise it (RLIMIT_RTPRIO 0, no CAP_SYS_NICE); on a busy PC a transfer may then take longer - allow it with "@dialout - rtprio 10" in /etc/security/limits.conf' ] ||
  fail "a user without rights: \"$line\""
[ "$(check prlimit --rtprio=0:0 "${nobody[@]}" | wc -l)" = 1 ] || fail "said more than once"

# This process (root here) may run at real-time priority where chrt can.
if chrt -f 1 true 2>/dev/null; then
  line=$(check)
  [ "$line" = "ok   bus frames run at real-time priority (SCHED_FIFO 10) from a transfer's first frame until the program waits for a key" ] ||
    fail "a process that may use real-time priority: \"$line\""
else
  echo "$E2E_NAME: real-time scheduling is not available here (that case skipped)"
fi
# A user whose limit allows it, as limits.conf's rtprio gives: where this
# machine lets the limit be raised for the test.
if prlimit --rtprio=5:5 true 2>/dev/null && chrt -f 1 true 2>/dev/null; then
  line=$(check prlimit --rtprio=5:5 "${nobody[@]}")
  [ "$line" = "ok   bus frames run at real-time priority (SCHED_FIFO 5) from a transfer's first frame until the program waits for a key" ] ||
    fail "a user whose RLIMIT_RTPRIO is 5: \"$line\""
  line=$(check prlimit --rtprio=99:99 "${nobody[@]}")
  [ "$line" = "ok   bus frames run at real-time priority (SCHED_FIFO 10) from a transfer's first frame until the program waits for a key" ] ||
    fail "a user whose RLIMIT_RTPRIO is 99: \"$line\""
else
  echo "$E2E_NAME: the real-time limit cannot be raised here (the rtprio cases skipped)"
fi

if [ -c /dev/cpu_dma_latency ]; then
  line=$(check_awake "${nobody[@]}")
  [ "$line" = 'n/a  idle processors may sleep between bus frames: this user may not write /dev/cpu_dma_latency (Permission denied); on an idle PC a transfer may then take about 0.5 % longer - allow it with the udev rule KERNEL=="cpu_dma_latency", GROUP="dialout", MODE="0660"' ] ||
    fail "a user who may not keep processors awake: \"$line\""
  [ "$(check_awake "${nobody[@]}" | wc -l)" = 1 ] || fail "the processors' line said more than once"
  if [ -w /dev/cpu_dma_latency ]; then
    line=$(check_awake)
    [ "$line" = "ok   idle processors stay awake from a transfer's first frame until the program waits for a key" ] ||
      fail "a process that may keep processors awake: \"$line\""
  fi
else
  echo "$E2E_NAME: this system has no processor latency device (that case skipped)"
fi
echo "$E2E_NAME: ok"
