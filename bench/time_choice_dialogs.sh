#!/usr/bin/env bash
# Times the choice dialogs under Wine (called by time_scripts.sh inside the Wine environment).
# The robot (robot.exe beside nudge.exe) cancels each dialog as soon as it shows; its polling
# adds up to 20 ms to a run.
# - command 23 opening in a folder of 5000 subfolders against the same dialog opening in an
#   empty folder: the difference is what filling the folder list costs;
# - command 24 from the start of the run until its dialog shows and is cancelled, against a
#   script that shows nothing.
#   time_choice_dialogs.sh NUDGE_EXE WORK_DIR [RUNS]
set -euo pipefail
nudge_exe="$1"; work="$2"; runs="${3:-5}"
robot_exe="$(dirname "$nudge_exe")/robot.exe"
mkdir -p "$work"
. "$(dirname "$0")/script_timing.sh"

# The median wall time of `runs` runs of SCRIPT whose dialog TITLE the robot cancels, in ms.
median_dialog_ms() {
  local script="$1" title="$2" times=() t0 t1 pid
  for _ in $(seq "$runs"); do
    t0=$(date +%s%N)
    /usr/lib/wine/wine64 "$nudge_exe" "$(winpath "$script")" & pid=$!
    /usr/lib/wine/wine64 "$robot_exe" press "$title" Abbrechen >/dev/null
    wait "$pid"
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

line() {
  awk -v n="$1" -v t="$2" -v b="$3" 'BEGIN { printf "%-34s %6d ms, baseline %6d ms: %.1f ms\n", n, t, b, t - b }'
}

chooser="Bitte Verzeichnis w$(printf '\xc3\xa4')hlen"
if [ ! -d "$work/viele/d4999" ]; then
  mkdir -p "$work/viele" && (cd "$work/viele" && seq -f 'd%g' 0 4999 | xargs mkdir -p)
fi
mkdir -p "$work/leer"
printf "23\tZ=Ziel|%s\\\\|C\r\n" "$(winpath "$work/viele")" | iconv -f UTF-8 -t CP1252 > "$work/viele.ngs"
printf "23\tZ=Ziel|%s\\\\|C\r\n" "$(winpath "$work/leer")" | iconv -f UTF-8 -t CP1252 > "$work/leer.ngs"
line "folder list of 5000 subfolders" "$(median_dialog_ms "$work/viele.ngs" "$chooser")" \
  "$(median_dialog_ms "$work/leer.ngs" "$chooser")"

printf "24\tX=C\r\n" > "$work/datei.ngs"
printf "19\tnichts\r\n" > "$work/nichts.ngs"
line "file dialog shown and cancelled" "$(median_dialog_ms "$work/datei.ngs" "$(printf 'Datei w\xc3\xa4hlen')")" \
  "$(median_ms "$work/nichts.ngs")"
