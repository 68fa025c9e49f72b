#!/bin/sh
# package_install.sh BUILD SESSION: makes the Debian package of BUILD with
# CPack, unpacks it into a temporary root as dpkg would install it, and
# runs what a fresh machine would: qx71 --version, qx71-codeplug show on the
# packaged demo image, the man pages, and a session of the packaged qx71 in
# an empty folder that needs its help file and a module file.
set -eu
build=$1 session=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/qx71-package-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/qx71_*.deb)
dpkg-deb --info "$deb" | grep -q '^ Package: qx71$'
dpkg-deb --info "$deb" | grep -q '^ Depends: .*libncursesw6'
root=$work/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/qx71 usr/bin/qx71-radio usr/bin/qx71-codeplug usr/lib/qx71/QX71OVL1.OVL \
         usr/lib/qx71/QX71OVL2.OVL usr/share/qx71/QX71.HLP usr/share/qx71/demo-radio.img; do
  [ -f "$root/$f" ] || { echo "package_install: $f is not in the package" >&2; exit 1; }
done

version=$("$root/usr/bin/qx71" --version)
echo "$version"
echo "$version" | grep -q '^qx71 [0-9][0-9.]*$'
"$root/usr/bin/qx71-codeplug" --version | grep -q "^qx71-codeplug ${version#qx71 }$"

"$root/usr/bin/qx71-codeplug" show "$root/usr/share/qx71/demo-radio.img" >"$work/show.txt"
grep -q '^Model            K83R5WJP4C (code 91)$' "$work/show.txt"
grep -q '^Serial           7761234567$' "$work/show.txt"
grep -q '^Warnings         none$' "$work/show.txt"

# The man pages: there, gzipped, and well-formed for man(1).
for page in qx71 qx71-radio qx71-codeplug; do
  gz=$root/usr/share/man/man1/$page.1.gz
  [ -f "$gz" ] || { echo "package_install: no man page $page" >&2; exit 1; }
  warnings=$(gzip -dc "$gz" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || { echo "package_install: $page.1: $warnings" >&2; exit 1; }
  gzip -dc "$gz" | grep -q "^.TH $(echo "$page" | tr a-z A-Z) 1 .*\"qx71 ${version#qx71 }\""
done

# Nothing of the build folder nearby: an empty folder, the program from the
# package, the settings fixture only.
mkdir "$work/run"
cp "$(dirname "$session")/../screens/cfg/SHELLDEF.CFG" "$work/run/QX71.CFG"
cd "$work/run"
"$root/usr/bin/qx71" --script "$session" --virtual-time --com1 sim
