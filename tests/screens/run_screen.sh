#!/bin/sh
# Runs one scripted session in a fresh folder:
#   run_screen.sh QX71 BUILD_DIR SCREENS_DIR SCRIPT
# The folder gets the module files and QX71.HLP from the build folder when
# they exist, and the QX71.CFG fixture the script names in a leading
# "# cfg: NAME" comment (cfg/NAME.CFG beside this file; "none" or no line:
# no configuration file), and the files a "# files: NAME..." comment names
# (files/NAME beside this file).  A leading "# options: ..." comment replaces the
# default machine options "--virtual-time --com1 sim".  A leading
# "# folders: NAME..." comment makes those folders in it first (archive
# and backup folders for the sessions that save).
set -eu
qx71=$1 build=$2 screens=$3 script=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/qx71-screen-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

for f in QX71OVL1.OVL QX71OVL2.OVL QX71.HLP; do
  if [ -f "$build/$f" ]; then cp "$build/$f" "$work/"; fi
done

cfg=none
folders=
files=
options="--virtual-time --com1 sim"
# Only the comment block at the top of the script counts.
while IFS= read -r line; do
  case "$line" in
    "# cfg:"*) cfg=$(printf '%s' "${line#\# cfg:}" | tr -d ' \r') ;;
    "# files:"*) files=$(printf '%s' "${line#\# files:}" | tr -d '\r') ;;
    "# options:"*) options=$(printf '%s' "${line#\# options:}" | tr -d '\r') ;;
    "# folders:"*) folders=$(printf '%s' "${line#\# folders:}" | tr -d '\r') ;;
    "#"*|"") ;;
    *) break ;;
  esac
done < "$script"

if [ "$cfg" != none ]; then
  if [ ! -f "$screens/cfg/$cfg.CFG" ]; then
    echo "run_screen.sh: $script names the configuration fixture '$cfg'," \
         "but $screens/cfg/$cfg.CFG does not exist" >&2
    exit 2
  fi
  cp "$screens/cfg/$cfg.CFG" "$work/QX71.CFG"
fi

for f in $files; do
  if [ ! -f "$screens/files/$f" ]; then
    echo "run_screen.sh: $script names the file '$f'," \
         "but $screens/files/$f does not exist" >&2
    exit 2
  fi
  cp "$screens/files/$f" "$work/"
done

cd "$work"
for d in $folders; do mkdir -p "$d"; done
# shellcheck disable=SC2086  # the options are words on purpose
exec "$qx71" --script "$script" $options
