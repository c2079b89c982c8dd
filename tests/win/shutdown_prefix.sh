#!/usr/bin/env bash
# Command 21 for real, in a throw-away Wine prefix: ExitWindowsEx under Wine ends the processes
# of its prefix (a simulated log-off) and leaves the Linux host alone. A fresh prefix with a
# wineserver of its own holds nudge.exe and a victim, a program with a window (key_target.exe,
# which would stay a minute); the script logs off («|R») while it has an embedded file
# extracted. Both processes must end, the extracted file must be gone, and the wineservers that
# ran before (the main prefix's, which the other tests use) must still run. The wineserver of
# the throw-away prefix is ended by its process id and the prefix deleted.
# Measured: a victim without any window (echo_args.exe sleeping) was still running 15 s after
# the log-off, so the victim has a window.
#
#   shutdown_prefix.sh NUDGE_EXE VICTIM_EXE
set -euo pipefail

NUDGE_EXE=$1
VICTIM_EXE=$2
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64

fail() { echo "FAIL: $*" >&2; exit 1; }

servers_before=$(pgrep -x 'wineserver64|wineserver' || true)
work=$(mktemp -d /tmp/nudge-shutdown.XXXXXX)
server_pid=""
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
mkdir -p "$WINEPREFIX"
# A wineserver of its own in the foreground, so that its process id is the one to end.
"$WINESERVER" -f -p </dev/null >/dev/null 2>&1 &
server_pid=$!
"$WINE" wineboot -i </dev/null >/dev/null 2>&1 || true

temp_dir() { find "$WINEPREFIX/drive_c/users" -maxdepth 4 -type d -name Temp | head -n 1; }
temp_files() { local d; d=$(temp_dir); [ -n "$d" ] && ls -A "$d" | sort || true; }
before=$(temp_files)

# The script: an embedded file "daten.txt" ("abc"), a pause to look at it, then the log-off.
script="$work/abmelden.ngs"
printf ':daten.txt\r\n31\tP'"'"'3'"'"'\r\n21\t|R\r\n19\tweiter\r\n\r\n\003\000\000\000abc' >"$script"
cp "$NUDGE_EXE" "$work/nudge.exe"
cp "$VICTIM_EXE" "$work/victim.exe"

cd "$work"
"$WINE" "$work/victim.exe" /warte=60000 /sekunden=60 </dev/null >/dev/null 2>&1 &
victim=$!
pids+=("$victim")
"$WINE" "$work/nudge.exe" "$(printf 'Z:%s' "$script" | tr '/' '\\')" </dev/null >/dev/null 2>&1 &
nudge=$!
pids+=("$nudge")

# The embedded file is extracted while the script pauses.
extracted=""
for _ in $(seq 100); do
  extracted=$(comm -13 <(printf '%s\n' "$before") <(temp_files) | head -n 1)
  [ -n "$extracted" ] && break
  sleep 0.1
done
[ -n "$extracted" ] || fail "the embedded file was never extracted"

# Both end within seconds of the log-off (the pause is 3 s).
# Gone, or a zombie not yet reaped.
ended() { local state; state=$(ps -o stat= -p "$1" 2>/dev/null || true); [ -z "$state" ] || [ "${state#Z}" != "$state" ]; }
for _ in $(seq 150); do
  ended "$nudge" && ended "$victim" && break
  sleep 0.1
done
ended "$nudge" || fail "nudge.exe still runs after the log-off"
ended "$victim" || { ps -o pid,stat,etime,args -p "$victim" >&2; fail "the other program of the prefix still runs after the log-off"; }
[ ! -e "$(temp_dir)/$extracted" ] || fail "the extracted file $extracted was left behind"
for pid in $servers_before; do
  kill -0 "$pid" 2>/dev/null || fail "the wineserver $pid that ran before has ended"
done
echo "log-off ended nudge.exe and the other program; $extracted removed; other wineservers untouched"
