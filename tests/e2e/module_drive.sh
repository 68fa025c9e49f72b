#!/bin/bash
# Module files are found like every other file: through drive C: of the
# virtual PC, whatever the host's working folder, and without regard to the
# case of their names.  The program runs from a copy with no module files
# beside it, in a working folder without them, with --drive C= naming a
# third folder that holds the module file (upper case, then lower case):
# CHANGE/VIEW must load module 2 from there.
E2E_NAME=module_drive
source "$(dirname "$0")/lib.bash"
need_built "$QX71" "$BUILD/QX71OVL2.OVL" "$BUILD/QX71.HLP"

mkdir -p "$work/bin" "$work/run"
cp "$QX71" "$work/bin/qx71"  # its own folder is the install fallback: keep it empty

{
  qxs_past_title
  qxs_read
  qxs_change_view
  cat <<'QXS'
expect 28 8 "CHANGE / VIEW CODEPLUG MENU"
QXS
  qxs_exit
} >"$work/session.qxs"

for name in QX71OVL2.OVL qx71ovl2.ovl; do
  drive="$work/drive-$name"
  mkdir -p "$drive"
  cp "$BUILD/QX71OVL2.OVL" "$drive/$name"
  cp "$BUILD/QX71.HLP" "$drive/"
  cp "$QX71_SOURCE_DIR/tests/screens/cfg/SHELLDEF.CFG" "$drive/QX71.CFG"
  if ! (cd "$work/run" && "$work/bin/qx71" --script "$work/session.qxs" --virtual-time \
          --com1 sim --drive "C=$drive" > "$work/out.txt" 2>&1); then
    echo "$E2E_NAME: module file $name on drive C: ($drive) was not loaded:"
    cat "$work/out.txt"
    exit 1
  fi
done
echo "$E2E_NAME: ok"
