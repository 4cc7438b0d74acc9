#!/usr/bin/env bash
# The run command: installs what is missing, builds, lays out a workstation
# tree of its own (embedded storage, no server) and starts the system on it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root=${QV_HOME:-$here/ws}
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
"$here/scripts/install-workstation.sh" "$root"
export QV_HOME=$root
prg=$root/C/QV/PRG
if [ -x "$prg/QVMAN00" ]; then
  cd "$root/C/QV"
  exec "$prg/QVMAN00"
fi
echo "The main program is not built yet: the tree above is ready for it."
