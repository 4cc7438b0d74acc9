#!/usr/bin/env bash
# Lays out a workstation tree of its own under $1 (default ws/ in the repo),
# the tree QV_HOME names:
#   <root>/C/QV/PRG   C:\QV\PRG: programs, libraries, screen definitions, the
#                     shipped code tables TAB01.INI to TAB05.INI, the image
#                     files, QVMAN.INI and QVMAN.DTA
#   <root>/C/QV/TMP, TXT, XML, IMG   the local work folders
#   <root>/C/QV/DTA, RAZ, DOC, LOG, MOV, CSV   the data root's \QV tree
# The data root is "C:", the workstation's own drive, so the system runs on
# embedded storage with no server. An existing tree keeps its data files and
# its settings; the programs and libraries are refreshed from the build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$here/build}
root=${1:-$here/ws}
mkdir -p "$root"
root=$(cd "$root" && pwd)

prg=$root/C/QV/PRG
mkdir -p "$prg"
for d in TMP TXT XML IMG DTA RAZ DOC LOG MOV CSV; do mkdir -p "$root/C/QV/$d"; done

# Programs, libraries and what the build placed beside them, without the
# test programs and libraries and the benchmark.
if [ -d "$build/prg" ]; then
  find "$build/prg" -maxdepth 1 -type f \
    ! -name 'TEST*' ! -name 'FORM*' ! -name '*_test' ! -name 'recfile_bench' \
    ! -name 'recfile_helper' -exec cp -p {} "$prg/" \;
fi

# The image folder as the main program fills it when it makes it.
for image in QV.BMP QV.DLL QV.ICN QV.RC QV.RES VERDE.BMP VERMELHO.BMP; do
  if [ -f "$prg/$image" ] && [ ! -e "$root/C/QV/IMG/$image" ]; then
    cp -p "$prg/$image" "$root/C/QV/IMG/"
  fi
done

# The default employee picture on the data root "C:" (\QV\IMG\F0000000.BMP),
# which the employee register shows before any employee has a photo.
if [ -f "$prg/F0000000.BMP" ] && [ ! -e "$root/C/QV/IMG/F0000000.BMP" ]; then
  cp -p "$prg/F0000000.BMP" "$root/C/QV/IMG/"
fi

# The data root: line 1 of QVMAN.INI. Written only when missing, so a tree
# pointed at another data root keeps its setting.
if [ ! -s "$prg/QVMAN.INI" ]; then
  printf 'C:\r\n' > "$prg/QVMAN.INI"
fi

# The server marker under the data root "C:" (C:\QV\DTA\QVMAN.DTA): the
# set-up library finds a server folder tree there and asks for no path.
if [ ! -e "$root/C/QV/DTA/QVMAN.DTA" ]; then
  : > "$root/C/QV/DTA/QVMAN.DTA"
fi

# The configuration record (update batch 0, value file 0, value factor 1.0000,
# no update check yet), which the set-up library keeps from then on.
if [ ! -e "$prg/QVMAN.DTA" ] && [ -x "$prg/qvdata" ]; then
  printf '0000000000000001000000000000\n' > "$root/C/QV/TMP/QVMAN.DTA.txt"
  QV_HOME=$root "$prg/qvdata" load 'C:\QV\PRG\QVMAN.DTA' 'C:\QV\TMP\QVMAN.DTA.txt' \
    --kind relative --length 28 >/dev/null
  rm -f "$root/C/QV/TMP/QVMAN.DTA.txt"
fi

# The user files (main-menu and report users) hold the stored forms of the
# passwords: no access for other accounts, whether they exist already or the
# first administrator start makes them. The data folder lets other accounts
# in only as far as the owner's group, so a file made there later is closed
# to them as well.
chmod o-rwx "$root/C/QV/DTA"
for f in QVMAN00.DTA QVMAP00.DTA; do
  for g in "$root/C/QV/DTA/$f" "$root/C/QV/DTA/$f-wal" "$root/C/QV/DTA/$f-shm"; do
    if [ -f "$g" ]; then chmod o-rwx "$g"; fi
  done
done

echo "Workstation tree laid out under $root (QV_HOME):"
echo "  C:\\QV\\PRG  -> $prg"
(cd "$prg" && ls -1 | sed 's/^/      /')
echo "  C:\\QV\\{TMP,TXT,XML,IMG}  local work folders"
echo "  data root C: -> C:\\QV\\{DTA,RAZ,DOC,LOG,MOV,CSV}"
echo "  QVMAN.INI line 1: $(head -n 1 "$prg/QVMAN.INI" | tr -d '\r')"
