#!/usr/bin/env bash
# End to end in real time: the alignment summary of qx71-radio on a pty,
# printed through a `cmd:` printer whose program writes the job to a file.
# The job is one page of plain ASCII with CR LF line ends and a form feed,
# the same page the unit test expects for these tuning values.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
E2E_NAME=print_cmd
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$RADIO" "$MODULE"
need_tmux
SOURCE=${QX71_SOURCE_DIR:?QX71_SOURCE_DIR not set}

start_radio --image "$work/radio.img" --model 2 --serial SIM0000001
# The tuning values of the hand-written page: KT/DKT byte, power set, warp
# and VCO, then the 16 (power, deviation) calibration offsets.
echo "poke B63C F0" >&3
radio_says "poke B63C done"
echo "poke B63E 64" >&3
radio_says "poke B63E done"
echo "poke B65D C8 28" >&3
radio_says "poke B65D done"
echo "poke B65F 1E 00 05 00 00 17 00 18 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 1A 00" >&3
radio_says "poke B65F done"

cp "$MODULE" "$work/"
tmux new-session -d -s "$session" -x 80 -y 25 -c "$work" \
  "TERM=xterm-256color '$QX71' --com1 '$dev' --lpt1 'cmd:dd of=$work/job.prn status=none'; sleep 30"
sleep 0.5

past_first_start
keys F5
until_screen "PRINT MENU"
keys F7
until_screen "Print Complete." 60
screen | grep -qF "Radio MUST Be Connected" && fail "the radio did not answer"
[ -s "$work/job.prn" ] || fail "the printer command wrote no job"

# Plain ASCII, CR LF at the end of every line, the form feed last.
if LC_ALL=C grep -q '[^[:print:][:space:]]' <(tr -d '\f' <"$work/job.prn"); then
  fail "the job holds bytes that are not plain ASCII"
fi
lines=$(tr -cd '\n' <"$work/job.prn" | wc -c)
crlf=$(LC_ALL=C grep -c $'\r$' "$work/job.prn" || true)
[ "$lines" -eq 61 ] && [ "$crlf" -eq 61 ] || fail "$lines lines, $crlf of them ended by CR LF (want 61)"
[ "$(tail -c 1 "$work/job.prn" | od -An -tx1 | tr -d ' ')" = 0c ] || fail "the job does not end with a form feed"

# The page, line by line, as written by hand (the date and time lines
# aside, which carry today's).
{ sed 's/\r$//' "$work/job.prn" | tr '\f' '#'; echo; } >"$work/got.txt"
sed 's/|$//; s/^<FF>$/#/' "$SOURCE/tests/unit/reports/data/alignment_page.txt" >"$work/want.txt"
sed -n 2p "$work/got.txt" | grep -qE '^  VORANTEK Radio Service Software {37}[0-9]{2} [A-Z][a-z]{2} [0-9]{2}$' \
  || fail "date line: $(sed -n 2p "$work/got.txt")"
sed -n 3p "$work/got.txt" | grep -qE '^  QX71 {68}[0-9]{2}:[0-9]{2}$' \
  || fail "time line: $(sed -n 3p "$work/got.txt")"
if ! diff <(sed '2,3d' "$work/want.txt") <(sed '2,3d' "$work/got.txt"); then
  fail "the printed page differs from the expected page"
fi

keys F10
until_screen "MAIN MENU"
echo "print_cmd: ok"
