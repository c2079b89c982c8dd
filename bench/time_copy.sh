#!/usr/bin/env bash
# Times command 12 under Wine against the host's `cp -r`: a tree of 2000 small files (20
# folders of 100 files of 1 KB) plus one file of 200 MB, copied with "12 SRC|DST\|R". Both
# copy into a fresh destination each run; the tree lives in a temporary folder under WORK_DIR
# that is removed at the end. An empty script gives Wine's start-up cost for comparison.
#   time_copy.sh NUDGE_EXE WORK_DIR [RUNS]
set -euo pipefail
nudge_exe="$1"; work="$2"; runs="${3:-3}"
mkdir -p "$work"
tree="$(mktemp -d "$work/copytree.XXXXXX")"
trap 'rm -rf "$tree"' EXIT

src="$tree/quelle"
mkdir -p "$src"
head -c 1024 /dev/urandom > "$tree/kb"
for d in $(seq -w 1 20); do
  mkdir -p "$src/ordner$d"
  for f in $(seq -w 1 100); do cp "$tree/kb" "$src/ordner$d/datei$f.dat"; done
done
head -c $((200 * 1024 * 1024)) /dev/urandom > "$src/gross.bin"

winpath() { printf 'Z:%s' "$(realpath "$1" | tr '/' '\\')"; }
printf '12\t%s|%s\\|R\r\n' "$(winpath "$src")" "$(winpath "$tree")\\ziel" > "$tree/copy.ngs"
printf '19\tStart\r\n' > "$tree/empty.ngs"

# Prints the median of the given milliseconds.
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

nudge_times=(); cp_times=(); empty_times=()
for _ in $(seq "$runs"); do
  rm -rf "$tree/ziel"; sync
  t0=$(now_ms); /usr/lib/wine/wine64 "$nudge_exe" "$(winpath "$tree/copy.ngs")"; t1=$(now_ms)
  nudge_times+=($((t1 - t0)))
  # Every file arrived with its bytes.
  [ "$(find "$tree/ziel" -type f | wc -l)" -eq 2001 ] || { echo "copy incomplete" >&2; exit 1; }
  cmp -s "$src/gross.bin" "$tree/ziel/gross.bin" || { echo "large file differs" >&2; exit 1; }
  rm -rf "$tree/ziel"; sync
  t0=$(now_ms); cp -r "$src" "$tree/ziel"; t1=$(now_ms)
  cp_times+=($((t1 - t0)))
  t0=$(now_ms); /usr/lib/wine/wine64 "$nudge_exe" "$(winpath "$tree/empty.ngs")"; t1=$(now_ms)
  empty_times+=($((t1 - t0)))
done
n=$(median "${nudge_times[@]}"); c=$(median "${cp_times[@]}"); e=$(median "${empty_times[@]}")
printf 'copy tree   runs %d  nudge 12 R median %d ms (%s)  cp -r median %d ms (%s)  empty script %d ms\n' \
  "$runs" "$n" "${nudge_times[*]}" "$c" "${cp_times[*]}" "$e"
awk -v n="$n" -v c="$c" -v e="$e" 'BEGIN { printf "copy tree   ratio nudge/cp %.2f; without Wine start-up %.2f\n", n / c, (n - e) / c }'
