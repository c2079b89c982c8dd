# Shared by the script benchmarks (sourced, not run): they set nudge_exe and runs first.
# winpath PATH       the Wine path of a Linux path
# median_ms SCRIPT   the median wall time of `runs` runs of nudge.exe on SCRIPT, in ms
# report NAME SCRIPT BASELINE [DIVISOR]
#                    one line: both medians and (script - baseline) / divisor
winpath() { printf 'Z:%s' "$(realpath "$1" | tr '/' '\\')"; }

median_ms() {
  local script="$1" times=() t0 t1
  for _ in $(seq "$runs"); do
    t0=$(date +%s%N)
    /usr/lib/wine/wine64 "$nudge_exe" "$(winpath "$script")"
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

report() {
  local t base
  t=$(median_ms "$2"); base=$(median_ms "$3")
  awk -v n="$1" -v t="$t" -v b="$base" -v d="${4:-1}" \
    'BEGIN { printf "%-34s %6d ms, baseline %6d ms: %.1f ms\n", n, t, b, (t - b) / d }'
}
