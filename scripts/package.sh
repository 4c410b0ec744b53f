#!/usr/bin/env bash
# Puts the two programs, their help files and a short readme into
# build/corvel-<version>.zip: what a Windows user downloads. Needs the windows
# preset built.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/windows/bin
version=$(sed -n 's/^project(Corvel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
files="corvel.exe Tessel.exe corveld.chm corvele.chm ledgixhlp.chm ledgixhlpe.chm"
for f in $files; do
  [ -f "$bin/$f" ] || { echo "no $bin/$f: build the windows preset"; exit 1; }
done
stage=$root/build/package/corvel-$version
rm -rf "$root/build/package"
mkdir -p "$stage"
for f in $files; do cp "$bin/$f" "$stage/"; done
# The readme in Windows line endings, so Notepad on any version shows its lines.
sed 's/$/\r/' > "$stage/README.txt" <<TEXT
Corvel $version

Corvel shows what your PC consists of - system, processor, folders, network,
memory, display, power and sound, BIOS and mainboard - and gathers small
maintenance tools around it: the file cleaner Scourix, restore points (Tessel),
file info, a calculator, an icon extractor, screenshots, the clipboard viewer,
autostart and process management. German and English, switched on the Misc page.

Installing: put corvel.exe, Tessel.exe and the four help files (corveld.chm,
corvele.chm, ledgixhlp.chm, ledgixhlpe.chm) into one folder of your choice and
start corvel.exe. Nothing else is needed (Windows 7 or later). Keep Tessel.exe
beside corvel.exe: Corvel starts it for restore points. F1 opens the help, in
German or English as Corvel speaks.

A report of everything Corvel shows about the PC: "Save report..." on the Misc
page, or from a command prompt or script (no window appears; exit code 0 when
written, 1 with the reason otherwise):
    corvel.exe /report "C:\\Users\\me\\Documents\\pc.html"   (or .htm, .txt)

Corvel runs as the user who starts it and never asks for elevation at start.
Actions that need administrator rights ask Windows for them when you use them.

Its files: C:\\ProgramData\\corveldata\\corvel.ini (settings),
C:\\ProgramData\\corveldata\\iconpos.csv (desktop icon positions) and
C:\\ProgramData\\lgxdata\\cleaner.lst (your own cleaning rules).
Removing Corvel: delete its folder and these files.
TEXT
out=$root/build/corvel-$version.zip
rm -f "$out"
(cd "$root/build/package" && cmake -E tar cf "$out" --format=zip "corvel-$version")
echo "$out"
