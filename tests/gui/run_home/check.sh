#!/usr/bin/env bash
# `make run` loses nothing of the person who runs it: starts
# scripts/run-corvel.sh as a caller whose home (a folder of the build tree,
# never the real one) holds a canary in its desktop Trash and one in the home
# itself, lets run_home_driver.exe recycle a file and empty the recycle bin
# through Corvel, and finds both canaries intact, Corvel's own bin empty and
# no link out of the run's prefix.
#   check.sh REPO_ROOT STATE_DIR
# STATE_DIR is the test harness's (its display is used; its prefix is not).
set -eu
root=$(realpath "$1"); state=$(realpath -m "$2")
[ -f "$state/display" ] || { echo "the test display is not running (harness.start)"; exit 1; }
display=":$(cat "$state/display")"
work="$root/build/native/make-run-check"
run="$work/run"          # CORVEL_RUN_DIR: the run's prefix and home
caller="$work/caller"    # the home of the person who runs `make run`
mkdir -p "$work"
rm -rf "$caller"
mkdir -p "$caller/.local/share/Trash/files" "$caller/.local/share/Trash/info"
echo "caller's own file" > "$caller/canary.txt"
echo "caller's trashed file" > "$caller/.local/share/Trash/files/canary.txt"
printf '[Trash Info]\nPath=%s\nDeletionDate=2024-01-01T00:00:00\n' "$caller/canary-was-here.txt" \
  > "$caller/.local/share/Trash/info/canary.txt.trashinfo"

status=0
fail() { echo "not ok - $*"; status=1; }
pass() { echo "ok - $*"; }

stop_run() {
  # Ends what this check started: Corvel and the run prefix's wineserver.
  WINEPREFIX="$run/prefix" HOME="$run/home" wineserver -k >/dev/null 2>&1 || true
}
trap stop_run EXIT

# As the caller would: their HOME, their display, nothing else of ours.
env -i PATH="$PATH" HOME="$caller" DISPLAY="$display" CORVEL_RUN_DIR="$run" \
  "$root/scripts/run-corvel.sh" > "$work/run-corvel.log" 2>&1 &
runner=$!

# The driver runs in the same prefix once make run has made it.
for _ in $(seq 600); do
  [ -e "$run/prefix/dosdevices/p:" ] && break
  kill -0 $runner 2>/dev/null || break
  sleep 0.2
done
if [ -e "$run/prefix/dosdevices/p:" ]; then
  WINEPREFIX="$run/prefix" HOME="$run/home" WINEARCH=win64 WINEDEBUG=-all DISPLAY="$display" \
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" wine 'P:\run_home_driver.exe' || status=1
else
  fail "make run made its prefix"; cat "$work/run-corvel.log"
fi

for _ in $(seq 150); do kill -0 $runner 2>/dev/null || break; sleep 0.2; done
if kill -0 $runner 2>/dev/null; then fail "make run ends when Corvel closes"; else pass "make run ends when Corvel closes"; fi

[ "$(cat "$caller/canary.txt" 2>/dev/null)" = "caller's own file" ] && pass "the canary in the caller's home is intact" \
  || fail "the canary in the caller's home is intact"
[ "$(cat "$caller/.local/share/Trash/files/canary.txt" 2>/dev/null)" = "caller's trashed file" ] &&
  [ -f "$caller/.local/share/Trash/info/canary.txt.trashinfo" ] && pass "the canary in the caller's Trash is intact" \
  || fail "the canary in the caller's Trash is intact"
left=$(find "$run/home/.local/share/Trash/files" -mindepth 1 2>/dev/null | wc -l)
[ "$left" -eq 0 ] && pass "the recycle bin in Corvel's own home is empty" \
  || fail "the recycle bin in Corvel's own home is empty ($left items)"
inside=$(realpath -m "$run/prefix")
out=$(find "$inside/drive_c" -type l -print0 | while IFS= read -r -d '' link; do
  case "$(realpath -m "$link")" in "$inside"|"$inside"/*) ;; *) echo "$link" ;; esac
done)
[ -z "$out" ] && pass "no link under the run's drive_c leads out of its prefix" \
  || fail "no link under the run's drive_c leads out of its prefix: $out"
exit $status
