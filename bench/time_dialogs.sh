#!/usr/bin/env bash
# Times dialog-window work under Wine (called by time_scripts.sh inside the Wine environment):
# - 500 elements of four kinds made in a shown window, then each changed once by its name,
#   against a script that only shows the window;
# - the background picture of a window with a 1024 x 768 pixel client area, a 2 x 2 pixel
#   picture, tiled 21 times against once: the difference / 20 is one tiling;
# - a 12-megapixel JPEG (4000 x 3000) loaded into an image element, against an empty image.
#   time_dialogs.sh NUDGE_EXE WORK_DIR [RUNS]
set -euo pipefail
nudge_exe="$1"; work="$2"; runs="${3:-5}"
mkdir -p "$work"
. "$(dirname "$0")/script_timing.sh"

# The elements stand in a grid of 20 columns and 25 rows, as a (very large) form would lay
# them out; a second pass changes each of them by name.
printf "39\t|B'15'W'300'H'200'\r\n" > "$work/window_only.ngs"
{
  printf "39\t|B'15'W'300'H'200'\r\n"
  printf "33\t|Z'j'S'0'E'24'\r\n33\t|Z'i'S'0'E'4'\r\n"
  printf "38\tKnopf|I'k[j]_[i]'X'[i]*56'Y'[j]*7'W'13'H'6'\r\n"
  printf "38\tText|TI't[j]_[i]'X'[i]*56+14'Y'[j]*7'W'13'H'6'\r\n"
  printf "38\tOption|PI'o[j]_[i]'X'[i]*56+28'Y'[j]*7'W'13'H'6'\r\n"
  printf "38\tBezeichner|LI'l[j]_[i]'X'[i]*56+42'Y'[j]*7'W'13'H'6'\r\n34\r\n34\r\n"
  printf "33\t|Z'j'S'0'E'24'\r\n33\t|Z'i'S'0'E'4'\r\n"
  printf "38\tneu|I'k[j]_[i]'\r\n38\tneu|TI't[j]_[i]'\r\n38\tneu|PI'o[j]_[i]'V\r\n38\tneu|LI'l[j]_[i]'\r\n"
  printf "34\r\n34\r\n"
} > "$work/elements500.ngs"
report "500 elements, each changed" "$work/elements500.ngs" "$work/window_only.ngs" 1

# A 2 x 2 bitmap (24 bits, bottom-up rows padded to 4 bytes).
printf 'BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\x18\0\0\0\0\0\x10\0\0\0\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0\xff\0\0\0\xff\0\0\0\0\0\xff\0\xff\xff\xff\0\0' > "$work/kachel.bmp"
kachel="$(winpath "$work/kachel.bmp")"
# 1024 x 768 pixels at 96 DPI are 270.93 x 203.2 mm; E makes them the client area.
printf "39\tKacheln|X'0'Y'0'W'27093/100'H'2032/10'EP'%s'K\r\n" "$kachel" > "$work/tiles1.ngs"
{ cat "$work/tiles1.ngs"; for _ in $(seq 20); do printf "39\t|C\r\n"; done; } > "$work/tiles21.ngs"
report "tiling 2x2 over 1024x768" "$work/tiles21.ngs" "$work/tiles1.ngs" 20

if [ ! -f "$work/gross.jpg" ]; then
  convert -size 4000x3000 gradient:red-blue -quality 90 "$work/gross.jpg"
fi
printf "38\t%s|BI'bild'\r\n" "$(winpath "$work/gross.jpg")" > "$work/jpeg.ngs"
printf "38\t|BI'bild'\r\n" > "$work/no_jpeg.ngs"
report "12-megapixel JPEG as image" "$work/jpeg.ngs" "$work/no_jpeg.ngs" 1
