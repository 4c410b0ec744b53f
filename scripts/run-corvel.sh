#!/usr/bin/env bash
# Starts the built corvel.exe: natively on Windows (MSYS/Cygwin shells), under
# Wine elsewhere. Without an X display it brings up a private Xvfb display.
# Under Wine it runs in a prefix of its own, build/run/prefix, made on the
# first run: never the user's ~/.wine, no drive that reaches the host's files,
# no link out of the prefix (a cleaning run works on its folders, nothing
# else). The programs are drive P:.
# Wine keeps the prefix's recycle bin in the XDG trash under $HOME, so Corvel
# runs with a home of its own, build/run/home: emptying the bin never reaches
# the desktop Trash of the person who started it.
#   CORVEL_RUN_DIR  where the prefix and that home live (default build/run)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/build/windows/bin/corvel.exe"
case "$(uname -s)" in
  MINGW*|MSYS*|CYGWIN*) exec "$exe" ;;
esac
run_dir=$(realpath -m "${CORVEL_RUN_DIR:-$root/build/run}")
# The caller's X display stays reachable under the new home.
if [ -n "${DISPLAY:-}" ] && [ -z "${XAUTHORITY:-}" ] && [ -f "${HOME:-/nonexistent}/.Xauthority" ]; then
  export XAUTHORITY="$HOME/.Xauthority"
fi
export HOME="$run_dir/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
# Without the trash's folders Wine cannot recycle and would ask to delete for good.
mkdir -p "$HOME/.local/share/Trash/files" "$HOME/.local/share/Trash/info"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64
export WINEPREFIX="$run_dir/prefix"
if [ -z "${DISPLAY:-}" ]; then
  n=50
  while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
  export DISPLAY=:$n
  echo "no display set: Corvel runs on the virtual display $DISPLAY"
fi
"$root/scripts/wine-prefix.sh" "$WINEPREFIX"
ln -sfn "$(dirname "$exe")" "$WINEPREFIX/dosdevices/p:"
cd "$WINEPREFIX/drive_c"
wine 'P:\corvel.exe'
