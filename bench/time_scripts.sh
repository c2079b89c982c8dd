#!/usr/bin/env bash
# Times whole runs of nudge.exe under Wine (called by `./nudge bench` inside its environment):
# - a script of one statement against one of 30000 statements that do nothing: the difference
#   is what the execution loop costs per statement, window-message polling included;
# - a counter loop of one million passes (loop start, "n=[n]+1|C", loop end) against the same
#   loop in Wine's own JScript and VBScript engines (race_jscript.sh);
# - the file names over a folder of 100000 files: a DATEIEN reference that starts a walk (its
#   first entry) against one ANZAHLDATEIEN (a full listing). A DATEIEN reference at position k
#   lists k entries afresh, so a whole walk costs about n*n/2 entries, 50000 full listings;
# - text files: a loop that reads every line of a 30000-line file with command 47 by number
#   (against the same loop without the read), and command 8 inserting a line in the middle of a
#   30000-line file against `sed -i` doing the same on the host.
# - copying a tree of 2000 small files and one of 200 MB with command 12 against `cp -r`
#   (time_copy.sh).
# - dialog windows: 500 elements made and changed, tiling, a large JPEG (time_dialogs.sh).
# - lists: 10 000 entries by one command, appended and sorted; R on 5 000 files (time_lists.sh).
# - drawing: 1000 printed lines, the desktop on three pages, 1000 shapes (time_drawing.sh).
# - the directory chooser over 5000 subfolders, the file dialog until it shows
#   (time_choice_dialogs.sh).
#   time_scripts.sh NUDGE_EXE WORK_DIR [RUNS]
set -euo pipefail
nudge_exe="$1"; work="$2"; runs="${3:-7}"
mkdir -p "$work"
printf '19\tStart\r\n' > "$work/one.ngs"
for i in $(seq 1 30000); do printf '19\tMarke%d\r\n' "$i"; done > "$work/many.ngs"

winpath() { printf 'Z:%s' "$(realpath "$1" | tr '/' '\\')"; }

time_runs() {
  local script="$1" times=() t0 t1
  local runner=("$nudge_exe")
  case "$script" in *.js|*.vbs) runner=(cscript //nologo) ;; esac
  for _ in $(seq "$runs"); do
    t0=$(date +%s%N)
    /usr/lib/wine/wine64 "${runner[@]}" "$(winpath "$script")"
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v name="$(basename "$script")" \
    '{ a[NR] = $1 } END { printf "%-10s runs %d  min %d ms  median %d ms  max %d ms\n", name, NR, a[1], a[int((NR + 1) / 2)], a[NR] }'
}

time_runs "$work/one.ngs"
time_runs "$work/many.ngs"
"$(dirname "$0")/race_jscript.sh" "$nudge_exe" "$work/race"
runs=3

mkdir -p "$work/viele"
if [ "$(find "$work/viele" -maxdepth 1 -type f | wc -l)" -lt 100000 ]; then
  (cd "$work/viele" && seq -f 'datei%06g.txt' 1 100000 | xargs touch)
fi
folder="$(winpath "$work/viele")"
printf '19\t[DATEIEN %s\\*.txt]\r\n' "$folder" > "$work/walk_start.ngs"
printf '19\t[ANZAHLDATEIEN %s\\*.txt]\r\n' "$folder" > "$work/count_all.ngs"
time_runs "$work/walk_start.ngs"
time_runs "$work/count_all.ngs"

for i in $(seq 1 30000); do printf 'Zeile %d mit etwas Text zum Lesen\r\n' "$i"; done > "$work/zeilen.txt"
cp "$work/zeilen.txt" "$work/einfuegen.txt"
cp "$work/zeilen.txt" "$work/sed.txt"
printf "33\t|Z'i'S'1'E'30000'\r\n34\r\n" > "$work/loop30000.ngs"
printf "33\t|Z'i'S'1'E'30000'\r\n47\tx=%s|Z'[i]'\r\n34\r\n" "$(winpath "$work/zeilen.txt")" > "$work/read_lines.ngs"
printf "8\t%s|neu|Z'15000'\r\n" "$(winpath "$work/einfuegen.txt")" > "$work/insert_line.ngs"
time_runs "$work/loop30000.ngs"
time_runs "$work/read_lines.ngs"
runs=7
time_runs "$work/one.ngs"
time_runs "$work/insert_line.ngs"
times=()
for _ in $(seq "$runs"); do
  t0=$(date +%s%N)
  sed -i '15000i neu\r' "$work/sed.txt"
  t1=$(date +%s%N)
  times+=($(( (t1 - t0) / 1000 )))
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "sed -i     runs %d  min %.1f ms  median %.1f ms  max %.1f ms\n", NR, a[1] / 1000, a[int((NR + 1) / 2)] / 1000, a[NR] / 1000 }'
if ! cmp -s "$work/einfuegen.txt" "$work/sed.txt"; then echo "insert_line.ngs and sed -i gave different files"; fi
"$(dirname "$0")/time_copy.sh" "$nudge_exe" "$work" 3
"$(dirname "$0")/time_dialogs.sh" "$nudge_exe" "$work/dialogs" 5
"$(dirname "$0")/time_lists.sh" "$nudge_exe" "$work/lists" 5
"$(dirname "$0")/time_drawing.sh" "$nudge_exe" "$work/drawing" 5
"$(dirname "$0")/time_choice_dialogs.sh" "$nudge_exe" "$work/choice" 5
