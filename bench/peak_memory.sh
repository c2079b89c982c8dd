#!/usr/bin/env bash
# Peak memory of nudge.exe under Wine on reads of very large files (called by `./nudge bench`
# inside its environment; it reports, it asserts nothing). Each run is measured with
# /usr/bin/time: the peak resident set of the Wine process that runs nudge.exe.
# - a script that does nothing, for the runtime's own size;
# - command 47 in byte mode asking for 2 000 000 000 bytes of a sparse 3 GB file (more than a
#   value may hold: the read fails before it takes the memory);
# - command 47 reading line 1 of a 1 GB file without a CR (one line of a gigabyte, counted
#   without being held, then refused as too long);
# - command 8 inserting a line before that line (the gigabyte copied in pieces into the
#   temporary file);
# - a loop that doubles a variable 30 times (2^30 characters if nothing stopped it; the longest
#   value, 256 MB, stops it), with command 22 and with command 7.
# The failures' messages are switched off (25: Nein) so the runs end on their own.
#   peak_memory.sh NUDGE_EXE WORK_DIR [SPARSE_SIZE LINE_SIZE READ_LENGTH]
set -euo pipefail
nudge_exe="$1"; work="$2"
sparse_size="${3:-3G}"; line_size="${4:-1G}"; read_length="${5:-2000000000}"
mkdir -p "$work"
winpath() { printf 'Z:%s' "$(realpath "$1" | tr '/' '\\')"; }

rm -f "$work/sparse.bin" "$work/line.txt" "$work/line.TMP"
truncate -s "$sparse_size" "$work/sparse.bin"
# Zeros: NUL is a character of a line, so the whole file is one line.
truncate -s "$line_size" "$work/line.txt"

printf '19\tStart\r\n' > "$work/nothing.ngs"
printf "25\tNein\r\n47\ts=%s|O'1'L'%s'\r\n" "$(winpath "$work/sparse.bin")" "$read_length" > "$work/read_bytes.ngs"
printf "25\tNein\r\n47\ts=%s|Z'1'\r\n" "$(winpath "$work/line.txt")" > "$work/read_line.ngs"
printf "25\tNein\r\n8\t%s|neu|Z'1'\r\n" "$(winpath "$work/line.txt")" > "$work/insert_line.ngs"
printf "22\ts=x\r\n33\t|Z'i'S'1'E'30'\r\n22\ts=[s][s]\r\n34\r\n" > "$work/double_22.ngs"
printf "22\ts=x\r\n33\t|Z'i'S'1'E'30'\r\n7\ts=[s]|D'x'E'xx'\r\n34\r\n" > "$work/double_7.ngs"

measure() {
  local script="$1" what="$2" stats rc=0
  /usr/bin/time -f '%M %e' -o "$work/time.txt" /usr/lib/wine/wine64 "$nudge_exe" "$(winpath "$script")" || rc=$?
  stats=$(tail -n 1 "$work/time.txt")
  printf '%-12s %-52s peak %6d MB  %6s s  exit %d\n' "$(basename "$script")" "$what" \
    $(( ${stats%% *} / 1024 )) "${stats##* }" "$rc"
}

measure "$work/nothing.ngs" "(nothing)"
measure "$work/read_bytes.ngs" "47 O'1'L'$read_length' of a sparse $sparse_size file"
measure "$work/read_line.ngs" "47 Z'1' of a $line_size file without CR"
measure "$work/insert_line.ngs" "8 Z'1' into a $line_size file without CR"
printf '%-12s size after the insert: %s bytes\n' "" "$(stat -c %s "$work/line.txt")"
measure "$work/double_22.ngs" "22 s=[s][s], 30 times"
measure "$work/double_7.ngs" "7 s=[s]|D'x'E'xx', 30 times"
rm -f "$work/sparse.bin" "$work/line.txt" "$work/line.TMP" "$work/time.txt"
