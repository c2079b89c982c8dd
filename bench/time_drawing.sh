#!/usr/bin/env bash
# Times drawing and printing under Wine (called by time_scripts.sh inside the Wine environment,
# where the PDF printer is the default printer), each against a baseline script:
# - 1000 lines printed with command 36 (X and Y per line) and E, on one page and on 20 pages,
#   against one line and E;
# - command 51 "%DESKTOP%" over three A4 pages, against one line and E;
# - 1000 rectangles (command 15) on a shown window, against the window alone;
# - 1000 references to DRUCKER.BREITE, against 1000 assignments of a constant.
#   time_drawing.sh NUDGE_EXE WORK_DIR [RUNS]
set -euo pipefail
nudge_exe="$1"; work="$2"; runs="${3:-5}"
mkdir -p "$work"
. "$(dirname "$0")/script_timing.sh"

printf "36\tZeile|X'10'Y'10'E\r\n" > "$work/one_line.ngs"
for i in $(seq 0 999); do
  printf "36\tZeile %d mit etwas Text|X'10'Y'%d'\r\n" "$i" $(( 10 + (i % 50) * 5 ))
done > "$work/lines1000_one_page.ngs"
printf "36\tEnde|E\r\n" >> "$work/lines1000_one_page.ngs"
report "36: 1000 lines on one page" "$work/lines1000_one_page.ngs" "$work/one_line.ngs"
for i in $(seq 0 999); do
  printf "36\tZeile %d mit etwas Text|X'10'Y'%d'\r\n" "$i" $(( 10 + (i % 50) * 5 ))
  if [ $(( i % 50 )) -eq 49 ] && [ "$i" -lt 999 ]; then printf "36\t|L\r\n"; fi
done > "$work/lines1000.ngs"
printf "36\tEnde|E\r\n" >> "$work/lines1000.ngs"
report "36: 1000 lines on 20 pages" "$work/lines1000.ngs" "$work/one_line.ngs"

{
  printf "51\t%%DESKTOP%%|PX'0'Y'0'W'210'H'297'\r\n36\t|L\r\n"
  printf "51\t%%DESKTOP%%|PX'0'Y'0'W'210'H'297'\r\n36\t|L\r\n"
  printf "51\t%%DESKTOP%%|PX'0'Y'0'W'210'H'297'D\r\n"
} > "$work/desktop3.ngs"
report "51: the desktop on 3 A4 pages" "$work/desktop3.ngs" "$work/one_line.ngs"

window="39\tFormen|W'150'H'120'C\r\n"
printf "${window}" > "$work/window.ngs"
{
  printf "${window}"
  for i in $(seq 0 999); do
    printf "15\tC'%d'X'%d'Y'%d'W'20'H'10'R\r\n" $(( i % 16 )) $(( (i * 7) % 120 )) $(( (i * 3) % 100 ))
  done
} > "$work/shapes1000.ngs"
report "15: 1000 rectangles on a window" "$work/shapes1000.ngs" "$work/window.ngs"

# Reading the printer's names: 1000 references, against 1000 assignments of a constant.
for i in $(seq 0 999); do printf "22\tb=[DRUCKER.BREITE]\r\n"; done > "$work/printer_width1000.ngs"
for i in $(seq 0 999); do printf "22\tb=x\r\n"; done > "$work/assign1000.ngs"
report "DRUCKER.BREITE read 1000 times" "$work/printer_width1000.ngs" "$work/assign1000.ngs"
