#!/usr/bin/env bash
# The DDE client of nudge.exe against raw DDEML, both against dde_peer.exe's server in the same
# Wine prefix and display:
#   - «|X'…'T'…'I'…'R» (command 48: connect, request, disconnect) N times in a script loop,
#     against dde_peer.exe's own N rounds of connect + request + disconnect; the time of one
#     round (mean of N; the script's start-up is taken off by a run with no rounds), and the ratio;
#   - 20 connects to a service nobody offers, as OpenProgmanLink makes them when no shell
#     answers (mean of M), by the same difference.
# Run inside `./nudge shell`:
#   time_dde_client.sh NUDGE_EXE DDE_PEER_EXE WORK_DIR [N] [M]
set -euo pipefail
nudge_exe="$1"; peer="$2"; work="$3"; n="${4:-300}"; m="${5:-20}"
mkdir -p "$work"
winpath() { printf 'Z:%s' "$(realpath "$1" | tr '/' '\\')"; }
wine=/usr/lib/wine/wine64
now() { date +%s%N; }

"$wine" "$peer" server benchsvc thema "$(winpath "$work")\\bench.log" </dev/null >/dev/null 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  "$wine" "$peer" client benchsvc thema </dev/null 2>/dev/null | grep -q "connect failed" || break
  sleep 0.1
done

raw=$("$wine" "$peer" rounds benchsvc thema Punkt "$n" 2>/dev/null | tr -d '\r' | awk '/^rounds/ { print $3 }')

# A script of `count` requests in a loop; the wall time of its whole run in nanoseconds.
run_script() {
  local count="$1" name="$2" statement="$3" start
  printf "33\t|Z'i'S'1'E'%s'\r\n%s\r\n34\r\n" "$count" "$statement" > "$work/$name.ngs"
  start=$(now)
  "$wine" "$nudge_exe" "$(winpath "$work/$name.ngs")" </dev/null >/dev/null 2>&1
  echo $(( $(now) - start ))
}
request="48	|X'benchsvc'T'thema'I'Punkt'R"
empty=$(run_script 0 r0 "$request")
full=$(run_script "$n" rn "$request")
ours=$(( (full - empty) / n / 1000 ))
"$wine" "$peer" client benchsvc thema execute:ENDE </dev/null >/dev/null 2>&1 || true
wait "$server_pid" || true

echo "raw DDEML connect+request+disconnect: $raw us; command 48 I+R: $ours us (mean of $n)"
LC_ALL=C awk -v a="$ours" -v b="$raw" 'BEGIN { if (b > 0) printf "command 48 / raw: %.2f\n", a / b }'

# Nobody answers: stopping Wine's explorer, which answers the Program Manager service, would
# take the virtual desktop with it, so the connects of OpenProgmanLink are timed against a
# service nobody offers, one connect per command 48 (the error messages switched off), and
# 20 of them make the attempts of one OpenProgmanLink.
attempts=$(( 20 * m ))
printf "25\tNein\r\n" > "$work/nobody0.ngs"
printf "25\tNein\r\n33\t|Z'i'S'1'E'%s'\r\n48\tx|X'NiemandBench'T'PROGMAN'E\r\n34\r\n" "$attempts" > "$work/nobody.ngs"
start=$(now); "$wine" "$nudge_exe" "$(winpath "$work/nobody0.ngs")" </dev/null >/dev/null 2>&1; base=$(( $(now) - start ))
start=$(now); "$wine" "$nudge_exe" "$(winpath "$work/nobody.ngs")" </dev/null >/dev/null 2>&1; full=$(( $(now) - start ))
echo "20 connects nobody answers (one OpenProgmanLink): $(( (full - base) / m / 1000 )) us (mean of $m)"
