#!/bin/sh
# A small drive that can be filled, for the end-to-end tests: a tmpfs of SIZE mounted on a
# fresh directory under /tmp and linked into the Wine prefix as drive LETTER. A test starts
# this through Wine, which runs Linux programs but cannot wait for them, so the outcome is
# written to STATUS (renamed into place when complete): "ok MOUNTDIR" or "fail REASON".
#   full_drive.sh mount LETTER SIZE STATUS
#   full_drive.sh unmount LETTER MOUNTDIR STATUS
set -u

# Mounting needs the superuser: as root directly, otherwise through sudo without a password.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi
}

prefix="${WINEPREFIX:-$HOME/.wine}"
link="$prefix/dosdevices/$(printf '%s' "$2" | tr 'A-Z' 'a-z'):"

case "$1" in
mount)
  status="$4"
  report() { printf '%s\n' "$*" > "$status.part" && mv "$status.part" "$status"; }
  if [ -e "$link" ] || [ -L "$link" ]; then report "fail the drive letter $2: is taken in $prefix"; exit 0; fi
  if ! dir=$(mktemp -d /tmp/nudge-full-drive.XXXXXX); then report "fail no directory to mount on"; exit 0; fi
  if ! out=$(as_root mount -t tmpfs -o "size=$3,mode=0755,uid=$(id -u),gid=$(id -g)" nudge-full-drive "$dir" 2>&1); then
    rmdir "$dir"
    report "fail mounting a tmpfs is not permitted here: $out"
    exit 0
  fi
  if ! ln -s "$dir" "$link"; then
    as_root umount "$dir"; rmdir "$dir"
    report "fail the drive cannot be linked into $prefix/dosdevices"
    exit 0
  fi
  report "ok $dir"
  ;;
unmount)
  dir="$3" status="$4"
  report() { printf '%s\n' "$*" > "$status.part" && mv "$status.part" "$status"; }
  case "$dir" in
  /tmp/nudge-full-drive.*) ;;
  *) report "fail $dir is not a drive this script made"; exit 0 ;;
  esac
  rm -f "$link"
  # Lazily when a Wine process still holds a file there; the mount goes once it is closed.
  as_root umount "$dir" 2>/dev/null || as_root umount -l "$dir"
  rmdir "$dir"
  report "ok"
  ;;
esac
