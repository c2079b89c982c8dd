#!/usr/bin/env bash
# The counter loop against Wine's own script engines, whole processes under Wine, in one run:
# one million passes of loop start, "n=[n]+1|C" and loop end in nudge.exe, the same loop in
# JScript and in VBScript (cscript). Runs alternate between the three, so that a busy moment of
# the machine hits all alike; the line at the end gives nudge.exe's median over JScript's.
# Run inside `./nudge shell` (or by `./nudge bench`):
#   race_jscript.sh NUDGE_EXE WORK_DIR [RUNS]
set -euo pipefail
nudge_exe="$1"; work="$2"; runs="${3:-5}"
mkdir -p "$work"
printf "22\tn=0\r\n33\t|Z'i'S'1'E'1000000'\r\n22\tn=[n]+1|C\r\n34\r\n" > "$work/loop.ngs"
printf 'var n = 0;\r\nfor (var i = 1; i <= 1000000; i++) { n = n + 1; }\r\n' > "$work/loop.js"
printf 'Dim n, i\r\nn = 0\r\nFor i = 1 To 1000000\r\n  n = n + 1\r\nNext\r\n' > "$work/loop.vbs"

winpath() { printf 'Z:%s' "$(realpath "$1" | tr '/' '\\')"; }

run_ms() {
  local script="$1" t0 t1
  local runner=("$nudge_exe")
  case "$script" in *.js|*.vbs) runner=(cscript //nologo) ;; esac
  t0=$(date +%s%N)
  /usr/lib/wine/wine64 "${runner[@]}" "$(winpath "$script")"
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000000 ))
}

declare -A times
for _ in $(seq "$runs"); do
  for name in loop.ngs loop.js loop.vbs; do
    times[$name]+="$(run_ms "$work/$name") "
  done
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
summary() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk -v name="$2" \
  '{ a[NR] = $1 } END { printf "%-10s runs %d  min %d ms  median %d ms  max %d ms\n", name, NR, a[1], a[int((NR + 1) / 2)], a[NR] }'; }
for name in loop.ngs loop.js loop.vbs; do summary "${times[$name]}" "$name"; done
ngs=$(median "${times[loop.ngs]}")
js=$(median "${times[loop.js]}")
awk -v a="$ngs" -v b="$js" 'BEGIN { printf "counter loop, nudge.exe / JScript (medians): %.2f\n", a / b }'
