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
  rm -f "$WINEPREFIX/dosdevices/z:"
  for link in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$link" ]; then rm -f "$link"; mkdir -p "$link"; fi
  done
  touch "$WINEPREFIX/.corvel-prefix"
fi
rm -f "$WINEPREFIX/dosdevices/z:"
