#!/usr/bin/env bash
# Times list contents (command 52) under Wine (called by time_scripts.sh inside the Wine
# environment), each against a script that makes the same shown window with an empty list:
# - one command adding 10 000 entries to a shown list, appended and sorted (S, the entries in
#   descending order, so that every one goes in at the front);
# - R on a folder of 5 000 files.
#   time_lists.sh NUDGE_EXE WORK_DIR [RUNS]
set -euo pipefail
nudge_exe="$1"; work="$2"; runs="${3:-5}"
mkdir -p "$work"
. "$(dirname "$0")/script_timing.sh"

# The window is shown first, so the list is filled while it is visible.
window="39\tListen|W'120'H'100'C\r\n"
printf "${window}52\t|I'l'W'100'H'80'\r\n" > "$work/empty_list.ngs"
# 10 000 entries "Eintrag 9999" down to "Eintrag 0000", joined by the line-break character.
entries=$(seq -f 'Eintrag %04g' 9999 -1 0 | tr '\n' '\266' | sed 's/\xb6$//')
printf "${window}52\t%s|I'l'W'100'H'80'\r\n" "$entries" > "$work/append10000.ngs"
printf "${window}52\t%s|SI'l'W'100'H'80'\r\n" "$entries" > "$work/sorted10000.ngs"
report "52: 10 000 entries appended" "$work/append10000.ngs" "$work/empty_list.ngs"
report "52: 10 000 entries sorted (S)" "$work/sorted10000.ngs" "$work/empty_list.ngs"

if [ ! -f "$work/dateien/f4999.txt" ]; then
  mkdir -p "$work/dateien"
  (cd "$work/dateien" && seq -f 'f%g.txt' 0 4999 | xargs touch)
fi
printf "${window}52\t%s\\\\*.txt|RI'l'W'100'H'80'\r\n" "$(winpath "$work/dateien")" > "$work/files5000.ngs"
report "52: R on 5 000 files" "$work/files5000.ngs" "$work/empty_list.ngs"
