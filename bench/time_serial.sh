#!/usr/bin/env bash
# Command 46 reading a long answer: nudge.exe reads a line of KB kilobytes (then "ENDE") on COM5
# while this script writes it into the other end of the wired pair (build/com6). Prints the
# time the read took (TICKS before and after, from the trace) and the rate. Run inside
# `./nudge shell`:
#   time_serial.sh NUDGE_EXE BUILD_DIR WORK_DIR [KB]
set -euo pipefail
nudge_exe="$1"; build="$2"; work="$3"; kb="${4:-100}"
[ -e "$build/com6" ] || { echo "no serial pair at $build/com6 (./nudge shell starts it)" >&2; exit 1; }
mkdir -p "$work"
printf "40\tvor [TICKS]\r\n46\tX=C'5'W'ENDE'\r\n40\tnach [TICKS]\r\n" > "$work/lesen.ngs"
winpath() { printf 'Z:%s' "$(realpath "$1" | tr '/' '\\')"; }
rm -f "$work/lesen.trace"
# The answer goes onto the line in the background: the pseudo-terminals hold only a few
# kilobytes, so the writer waits for the reader.
( { head -c $((kb * 1024)) /dev/zero | tr '\0' 'x'; printf 'ENDE'; } > "$build/com6" ) &
writer=$!
NUDGE_TRACE="$(winpath "$work")\\lesen.trace" /usr/lib/wine/wine64 "$nudge_exe" "$(winpath "$work/lesen.ngs")" \
  </dev/null >/dev/null 2>&1
wait "$writer"
trace=$(iconv -f CP1252 -t UTF-8 "$work/lesen.trace" | tr -d '\r')
before=$(echo "$trace" | sed -n 's/.*vor \(-\{0,1\}[0-9]*\).*/\1/p')
after=$(echo "$trace" | sed -n 's/.*nach \(-\{0,1\}[0-9]*\).*/\1/p')
ms=$((after - before))
echo "read of $kb KB + \"ENDE\" on COM5: $ms ms"
awk -v kb="$kb" -v ms="$ms" 'BEGIN { if (ms > 0) printf "rate: %.0f KB/s\n", kb * 1000 / ms }'
