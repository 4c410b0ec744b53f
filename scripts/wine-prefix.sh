#!/usr/bin/env bash
# Makes a Wine prefix of Corvel's own that reaches none of the host's files,
# once: wineboot, the z: drive (the host's root) removed, and the profile
# folders Wine links into $HOME (Desktop, Documents, ...) turned into real
# folders inside the prefix. Run again, it only removes z: once more (a Wine
# update brings it back).
#   wine-prefix.sh PREFIX
# WINEARCH, WINEDEBUG and WINEDLLOVERRIDES are taken from the caller when set.
set -eu
# A link to the prefix (the tests' short name) stays a link: Wine is given it.
export WINEPREFIX=$(realpath -ms "$1")
export WINEARCH="${WINEARCH:-win64}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
if [ ! -f "$WINEPREFIX/.corvel-prefix" ]; then
  # Emptied, not removed, so that a link to it keeps pointing at it.
  mkdir -p "$WINEPREFIX/"
  find "$WINEPREFIX/" -mindepth 1 -delete
  wineboot -i >"$(realpath -m "$WINEPREFIX").wineboot.log" 2>&1
  wineserver -w
  touch "$WINEPREFIX/.corvel-prefix"
fi
rm -f "$WINEPREFIX/dosdevices/z:"
# Every link under drive_c that leads out of the prefix (wineboot links the
# profile folders and AppData's Templates into $HOME; a Wine update may add
# more) becomes a real folder of the prefix, wherever it lies.
inside=$(realpath -m "$WINEPREFIX")
leads_out() { case "$(realpath -m "$1")" in "$inside"|"$inside"/*) return 1 ;; *) return 0 ;; esac; }
find "$inside/drive_c" -type l -print0 | while IFS= read -r -d '' link; do
  if leads_out "$link"; then rm -f "$link"; mkdir -p "$link"; fi
done
out=$(find "$inside/drive_c" -type l -print0 | while IFS= read -r -d '' link; do
  if leads_out "$link"; then printf '%s -> %s\n' "$link" "$(readlink "$link")"; fi
done)
if [ -n "$out" ]; then
  echo "wine-prefix.sh: links out of the prefix remain:" >&2
  printf '%s' "$out" >&2
  exit 1
fi
