#!/usr/bin/env bash
# "AUFRUF Leer" sent to nudge.exe's DDE server against a raw DDEML execute to dde_peer.exe's own
# server, both from dde_peer.exe's client in the same Wine prefix and display: the time of one
# execute (mean of N), and the ratio. Run inside `./nudge shell`:
#   time_dde.sh NUDGE_EXE DDE_PEER_EXE WORK_DIR [N]
set -euo pipefail
nudge_exe="$1"; peer="$2"; work="$3"; n="${4:-2000}"
mkdir -p "$work"
printf "19\tAnfang\r\n31\tE\r\n19\tLeer\r\n45\r\n" > "$work/leer.ngs"
winpath() { printf 'Z:%s' "$(realpath "$1" | tr '/' '\\')"; }
wine=/usr/lib/wine/wine64

# Runs the client until it connects (10 s at most); prints its lines.
client() {
  local out
  for _ in $(seq 100); do
    out=$("$wine" "$peer" client "$@" 2>/dev/null | tr -d '\r')
    case "$out" in "connect failed"*) sleep 0.1 ;; *) echo "$out"; return ;; esac
  done
  echo "$out"
}

"$wine" "$peer" server rawsvc thema "$(winpath "$work")\\raw.log" </dev/null >/dev/null 2>&1 &
raw_pid=$!
raw=$(client rawsvc thema "time:$n:x" | awk '/^time/ { print $3 }')
client rawsvc thema execute:ENDE >/dev/null
wait "$raw_pid" || true

service=$(basename "$nudge_exe" .exe)
"$wine" "$nudge_exe" "$(winpath "$work/leer.ngs")" </dev/null >/dev/null 2>&1 &
nudge_pid=$!
ours=$(client "$service" nudgeEXE "time:$n:AUFRUF Leer" | awk '/^time/ { print $3 }')
client "$service" nudgeEXE execute:BEENDEN >/dev/null
wait "$nudge_pid" || true

echo "raw DDEML execute: $raw us; AUFRUF Leer to nudge.exe: $ours us (mean of $n)"
awk -v a="$ours" -v b="$raw" 'BEGIN { if (b > 0) printf "AUFRUF Leer / raw execute: %.2f\n", a / b }'
