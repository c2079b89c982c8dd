#!/usr/bin/env bash
# Times whole runs of nudge.exe under Wine (called by `./nudge bench` inside its environment):
# a script of one statement against one of 30000 statements that do nothing. The difference is
# what the execution loop costs per statement, window-message polling included.
#   time_scripts.sh NUDGE_EXE WORK_DIR [RUNS]
set -euo pipefail
nudge_exe="$1"; work="$2"; runs="${3:-7}"
mkdir -p "$work"
printf '19\tStart\r\n' > "$work/one.ngs"
for i in $(seq 1 30000); do printf '19\tMarke%d\r\n' "$i"; done > "$work/many.ngs"

winpath() { printf 'Z:%s' "$(realpath "$1" | tr '/' '\\')"; }

time_runs() {
  local script="$1" times=() t0 t1
  for _ in $(seq "$runs"); do
    t0=$(date +%s%N)
    /usr/lib/wine/wine64 "$nudge_exe" "$(winpath "$script")"
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v name="$(basename "$script")" \
    '{ a[NR] = $1 } END { printf "%-10s runs %d  min %d ms  median %d ms  max %d ms\n", name, NR, a[1], a[int((NR + 1) / 2)], a[NR] }'
}

time_runs "$work/one.ngs"
time_runs "$work/many.ngs"
