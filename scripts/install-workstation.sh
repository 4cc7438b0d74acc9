#!/usr/bin/env bash
# Lays out a workstation tree of its own under $1 (default ws/ in the repo):
#   <root>/C/QV/PRG   programs, libraries, screen definitions, QVMAN.INI
#   <root>/C/QV/TMP, TXT, XML, IMG   the local work folders
#   <root>/C/QV/DTA, RAZ, DOC, LOG, MOV, CSV   the data root's tree
# The data root is "C:" (the workstation's own drive), so the system runs on
# embedded storage with no server. An existing tree keeps its data files; the
# programs and libraries are refreshed from the build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$here/build}
root=${1:-$here/ws}
mkdir -p "$root"
root=$(cd "$root" && pwd)

prg=$root/C/QV/PRG
mkdir -p "$prg"
for d in TMP TXT XML IMG DTA RAZ DOC LOG MOV CSV; do mkdir -p "$root/C/QV/$d"; done

# Programs, libraries and whatever the build placed beside them.
if [ -d "$build/prg" ]; then
  find "$build/prg" -maxdepth 1 -type f ! -name '*_test' ! -name 'recfile_bench' \
    -exec cp -p {} "$prg/" \;
fi

# The data root: line 1 of QVMAN.INI. Written only when missing, so a tree
# pointed at another data root keeps its setting.
if [ ! -s "$prg/QVMAN.INI" ]; then
  printf 'C:\r\n' > "$prg/QVMAN.INI"
fi

echo "Workstation tree laid out under $root (QV_HOME):"
echo "  C:\\QV\\PRG  -> $prg"
(cd "$prg" && ls -1 | sed 's/^/      /')
echo "  C:\\QV\\{TMP,TXT,XML,IMG}  local work folders"
echo "  data root C: -> C:\\QV\\{DTA,RAZ,DOC,LOG,MOV,CSV}"
echo "  QVMAN.INI line 1: $(head -n 1 "$prg/QVMAN.INI" | tr -d '\r')"
