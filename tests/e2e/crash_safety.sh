#!/usr/bin/env bash
# Crash safety: the program is killed (SIGKILL) at every file operation of
# a save, one run per point, and what it leaves behind must still be whole:
# the old file or the new one, never a mixture, a short file or nothing.
#
# The points come from strace's fault injection: a session on virtual time
# runs the same operations in the same order every time, so "the 7th
# write" is the same place in the save on every run.  One clean run counts
# the calls of each kind; then each call of each kind is made the one that
# kills the program.
E2E_NAME=crash_safety
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$BUILD/QX71OVL1.OVL" "$BUILD/QX71OVL2.OVL" "$BUILD/QX71.HLP"
command -v strace >/dev/null || { echo "$E2E_NAME: strace is not installed (skipped)"; exit 77; }

# A sanitized build runs under strace too; the leak checker cannot work
# under a tracer, so it is off here.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# The calls at which a save can be interrupted.
CALLS="openat write writev pwrite64 close fsync fdatasync rename renameat renameat2 unlink unlinkat ftruncate"
points=0

# prepare DIR: a fresh bench folder with the program files.
prepare() {
  rm -rf "$1"
  mkdir -p "$1"
  cp "$BUILD/QX71OVL1.OVL" "$BUILD/QX71OVL2.OVL" "$BUILD/QX71.HLP" "$1/"
}

# count_calls DIR SCRIPT OPTIONS...: the number of calls of each kind in a
# clean run, as "name count" lines.
count_calls() {
  local dir=$1 script=$2
  shift 2
  (cd "$dir" && strace -f -qq -o "$work/count.trace" -e trace="${CALLS// /,}" \
     "$QX71" --script "$script" --virtual-time "$@" >/dev/null 2>&1) ||
    fail "the clean run of $(basename "$script") failed"
  local c
  for c in $CALLS; do
    printf '%s %s\n' "$c" "$(grep -c " $c(" "$work/count.trace" || true)"
  done
}

# kill_at DIR SCRIPT CALL N OPTIONS...: run the session, killed at the Nth
# CALL.  Returns 0 when the kill happened (the program did not finish).
kill_at() {
  local dir=$1 script=$2 call=$3 n=$4
  shift 4
  local rc=0
  { (cd "$dir" && exec strace -f -qq -o /dev/null -e trace="$call" \
       -e inject="$call":signal=KILL:when="$n" \
       "$QX71" --script "$script" --virtual-time "$@" >/dev/null 2>&1); } 2>/dev/null || rc=$?
  [ "$rc" -ne 0 ]
}

# sweep NAME SETUP CHECK SCRIPT OPTIONS...: for every point of the save,
# SETUP makes the folder $work/bench, the program is killed there, and
# CHECK judges what is left.
sweep() {
  local name=$1 setup=$2 check=$3 script=$4
  shift 4
  local c n total kills=0
  "$setup"
  count_calls "$work/bench" "$script" "$@" >"$work/counts"
  while read -r c total; do
    for ((n = 1; n <= total; n++)); do
      "$setup"
      if kill_at "$work/bench" "$script" "$c" "$n" "$@"; then
        kills=$((kills + 1))
        "$check" || fail "$name: killed at $c #$n, what is left is damaged"
      fi
    done
  done <"$work/counts"
  [ "$kills" -gt 0 ] || fail "$name: no run was killed"
  echo "$name: killed at $kills points, every one left whole files"
  points=$((points + kills))
}

# ---- The configuration file during F8 SAVE --------------------------------
# An existing configuration with one path changed and saved: afterwards the
# file is the old record or the new one, both 212 bytes, never anything else.
cat >"$work/cfg_save.qxs" <<'EOF'
until "Press Any Key To Continue"
key Enter
until "Select Function Key F1 - F10."
key F9
until "SERVICE SOFTWARE CONFIGURATION MENU"
key F3
until "CONFIGURE COMPUTER"
key Del Del Del
type "C:\ARC"
key F8
wait 1
quit
EOF
cfg_old=$QX71_SOURCE_DIR/tests/screens/cfg/SHELLDEF.CFG
cfg_setup() {
  prepare "$work/bench"
  mkdir -p "$work/bench/ARC"
  cp "$cfg_old" "$work/bench/QX71.CFG"
}
# The new record, from one clean run.
cfg_setup
(cd "$work/bench" && "$QX71" --script "$work/cfg_save.qxs" --virtual-time --com1 sim >/dev/null 2>&1) ||
  fail "the configuration save session failed"
cp "$work/bench/QX71.CFG" "$work/cfg_new"
cmp -s "$work/cfg_new" "$cfg_old" && fail "the session did not change the configuration"
cfg_check() {
  cmp -s "$work/bench/QX71.CFG" "$cfg_old" || cmp -s "$work/bench/QX71.CFG" "$work/cfg_new"
}
sweep "configuration save" cfg_setup cfg_check "$work/cfg_save.qxs" --com1 sim

# ---- The virtual radio's image file during PROGRAM -------------------------
# The radio keeps its codeplug in an image file, which it rewrites when a
# PROGRAM ends with the reset.  Killed anywhere, the file is the codeplug
# from before the PROGRAM or the one after it.
{
  qxs_past_title
  qxs_read
  echo quit
} >"$work/radio_read.qxs"
{
  qxs_past_title
  qxs_read
  qxs_change_view
  cat <<'EOF'
key F5
until "MODE CONFIGURATION:  MODE 01 OF 16"
type "38.5000"
key Enter
EOF
  qxs_program_changes
  echo quit
} >"$work/radio_program.qxs"
# The image before: a factory radio's, saved by the radio on its first use;
# the image after: that radio programmed with the changed mode.
prepare "$work/bench"
cp "$cfg_old" "$work/bench/QX71.CFG"
(cd "$work/bench" && "$QX71" --script "$work/radio_read.qxs" --virtual-time --com1 sim:RADIO.IMG \
   >/dev/null 2>&1) || fail "the READ session failed"
cp "$work/bench/RADIO.IMG" "$work/radio_old.img"
(cd "$work/bench" && "$QX71" --script "$work/radio_program.qxs" --virtual-time --com1 sim:RADIO.IMG \
   >/dev/null 2>&1) || fail "the PROGRAM session failed"
cp "$work/bench/RADIO.IMG" "$work/radio_new.img"
cmp -s "$work/radio_old.img" "$work/radio_new.img" && fail "PROGRAM did not change the radio's image"
radio_setup() {
  prepare "$work/bench"
  cp "$cfg_old" "$work/bench/QX71.CFG"
  cp "$work/radio_old.img" "$work/bench/RADIO.IMG"
}
radio_check() {
  cmp -s "$work/bench/RADIO.IMG" "$work/radio_old.img" || cmp -s "$work/bench/RADIO.IMG" "$work/radio_new.img"
}
sweep "radio image during PROGRAM" radio_setup radio_check "$work/radio_program.qxs" --com1 sim:RADIO.IMG

# ---- The archive during SAVE ----------------------------------------------
# An archive (and its backup on drive D:) that already holds radio
# SIM0000001.  Then a SAVE of a new radio (a record appended, its data file
# written, the backup pass) and a SAVE of the same radio again (the record
# updated, the data file replaced with the previous one kept as the "B"
# generation).  Killed anywhere, both folders still open as archives, every
# radio saved earlier is still there, and every record's data file is a
# whole codeplug image; saved again, the radio is listed.
CODEPLUG=$BUILD/tools/qx71-codeplug
need_built "$CODEPLUG"
{
  qxs_setup_paths 'C:\ARCH' 'D:\\'
  qxs_read
  cat <<'EOF'
key F7
until "Archive File Does NOT exist"
key F2
until "Customer ID:"
type "ACME"
key Enter
key F8
until "Archive Updated OK."
until "FILE BACKUP PROCEDURE"
key F8
until "Archive File Does NOT exist"
key F2
until "Archive Updated OK."
until "GET / SAVE MENU"
quit
EOF
} >"$work/archive_first.qxs"
# A later save of a radio: the archive and its backup exist.
{
  qxs_past_title
  qxs_read
  cat <<'EOF'
key F7
until "Customer ID:"
type "FLEET"
key Enter
key F8
until "Archive Updated OK."
until "FILE BACKUP PROCEDURE"
key F8
until "Archive Updated OK."
until "GET / SAVE MENU"
quit
EOF
} >"$work/archive_again.qxs"
prepare "$work/archive_earlier"
mkdir -p "$work/archive_earlier/ARCH" "$work/archive_earlier/BACK"
(cd "$work/archive_earlier" && "$QX71" --script "$work/archive_first.qxs" --virtual-time \
   --com1 sim@2:SIM0000001 --drive D=BACK >/dev/null 2>&1) || fail "the first SAVE session failed"
archive_setup() {
  rm -rf "$work/bench"
  cp -r "$work/archive_earlier" "$work/bench"
}
# archive_check SERIAL...: both folders open, hold every SERIAL, and every
# record's data file is a whole image.
archive_check() {
  local dir s
  for dir in ARCH BACK; do
    "$CODEPLUG" archive "$work/bench/$dir" --check >"$work/check.out" 2>&1 || {
      cat "$work/check.out"
      return 1
    }
    # A listed record's line starts with its serial number (records past
    # the count are only reported, further down).
    for s in "$@"; do grep -q "^$s " "$work/check.out" || { echo "$dir: $s is missing"; return 1; }; done
  done
}
archive_setup
archive_check SIM0000001 || fail "the archive saved by the first session does not check"
# The clean runs end with what was saved.
archive_setup
(cd "$work/bench" && "$QX71" --script "$work/archive_again.qxs" --virtual-time \
   --com1 sim@2:SIM0000002 --drive D=BACK >/dev/null 2>&1) || fail "the SAVE of a new radio failed"
archive_check SIM0000001 SIM0000002 || fail "the SAVE of a new radio left an archive that does not check"
archive_setup
(cd "$work/bench" && "$QX71" --script "$work/archive_again.qxs" --virtual-time \
   --com1 sim@2:SIM0000001 --drive D=BACK >/dev/null 2>&1) || fail "the second SAVE of a radio failed"
archive_check SIM0000001 || fail "the second SAVE of a radio left an archive that does not check"
archive_earlier_check() { archive_check SIM0000001; }
# resave_check SERIAL: after the kill the technician saves the radio again;
# the save must end with "Archive Updated OK." (the script waits for it),
# GET must then list the radio in both folders, and nothing the killed
# save left half-made may remain.
resave_check() {
  (cd "$work/bench" && "$QX71" --script "$work/archive_again.qxs" --virtual-time \
     --com1 "sim@2:$1" --drive D=BACK >/dev/null 2>&1) || { echo "the save after the kill failed"; return 1; }
  archive_check SIM0000001 "$1" || return 1
  if ls "$work/bench/ARCH" "$work/bench/BACK" | grep -E '^~|qx71-new$'; then
    echo "temporary files left after the next save"
    return 1
  fi
}
new_radio_check() { archive_earlier_check && resave_check SIM0000002; }
again_check() { archive_earlier_check && resave_check SIM0000001; }
sweep "archive SAVE of a new radio" archive_setup new_radio_check "$work/archive_again.qxs" \
  --com1 sim@2:SIM0000002 --drive D=BACK
sweep "archive SAVE of a radio again" archive_setup again_check "$work/archive_again.qxs" \
  --com1 sim@2:SIM0000001 --drive D=BACK

echo "$E2E_NAME: ok ($points points)"
