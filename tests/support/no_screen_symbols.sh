#!/bin/sh
# Usage: no_screen_symbols.sh NM PROGRAM LIBRARY...
# Fails when PROGRAM holds a function or object defined in one of the
# libraries (their strong global symbols; inline code shared through headers
# is weak and not counted), and names the first of them.  Nor may it hold
# anything of the screen layer's namespace (ui::, inline code and tables
# included) or of the virtual PC's screen, terminal and keyboard.
set -eu
nm_tool=$1
program=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$nm_tool" -g --defined-only "$@" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[TDBR]$/ { print $3 }' | sort -u >"$tmp/libraries"
"$nm_tool" -g --defined-only "$program" | awk 'NF == 3 && $2 ~ /^[TDBR]$/ { print $3 }' | sort -u >"$tmp/program"
if [ ! -s "$tmp/libraries" ] || [ ! -s "$tmp/program" ]; then
    echo "no symbols read from $program or the libraries" >&2
    exit 1
fi
comm -12 "$tmp/libraries" "$tmp/program" >"$tmp/shared"
if [ -s "$tmp/shared" ]; then
    echo "$(basename "$program") links $(wc -l <"$tmp/shared") symbols of the screen libraries, among them:" >&2
    head -n 10 "$tmp/shared" | c++filt >&2
    exit 1
fi
# Every symbol the program defines, weak ones too, by its C++ name.
screen_names='^((vtable|typeinfo|typeinfo name|guard variable|VTT) for )?(ui::|platform::(Video|VideoRenderer|Cell|CellStyle|Terminal[A-Za-z]*|Keyboard|QueueKeyboard|KeyDecoder|CursesRenderer)(::|\(| |$))'
"$nm_tool" -C --defined-only "$program" | sed -n 's/^[0-9a-fA-F]* [A-Za-z] //p' | grep -E "$screen_names" | sort -u >"$tmp/screen" || true
if [ -s "$tmp/screen" ]; then
    echo "$(basename "$program") holds $(wc -l <"$tmp/screen") symbols of the screen layer or the virtual PC's screen and keyboard, among them:" >&2
    head -n 10 "$tmp/screen" >&2
    exit 1
fi
echo "$(basename "$program"): none of the $(wc -l <"$tmp/libraries") symbols of the screen libraries"
