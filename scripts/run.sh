#!/usr/bin/env bash
# The run command: installs what is missing, builds, lays out a workstation
# tree of its own (embedded storage, no server) and starts the main program
# QVMAN00 on it.
#
# The main program opens its windows on the tree ws/ (or $QV_HOME): on the
# display, or over VNC on this machine only when there is none. With
# QV_DEMO=1 (or without the interactive front end) it runs a short
# demonstration on a fresh tree of its own, driven by a dialog
# script: the first sign-on of the administrator "ADMIN", who sets a
# password, the main menu, the vehicle register with one new vehicle, the
# end; and prints what each screen showed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$here/build}
"$here/scripts/setup.sh"
# Only what a workstation runs; the test command builds the tests.
"$here/scripts/build.sh" workstation

# Interactive unless asked for the demonstration: the windows open on the
# display, or, on a machine without one, on a virtual display served over VNC
# to this machine only (scripts/vnc.sh prints how to connect).
if [ "${QV_DEMO:-0}" != 1 ] && [ -f "$build/prg/QVFORMSQT.so" ]; then
  root=${QV_HOME:-$here/ws}
  "$here/scripts/install-workstation.sh" "$root"
  export QV_HOME=$root
  # exec keeps this process id, so the VNC servers end with the main program.
  eval "$("$here/scripts/vnc.sh" $$)"
  cd "$root/C/QV"
  exec "$root/C/QV/PRG/QVMAN00"
fi

demo=$(mktemp -d "${TMPDIR:-/tmp}/qv-demo-XXXXXX")
trap 'rm -rf "$demo"' EXIT
"$here/scripts/install-workstation.sh" "$demo" >/dev/null
# The demonstration signs on once; a report launcher would need a script of
# its own, so this tree has none.
rm -f "$demo/C/QV/PRG/QVMAP00"

cat > "$demo/script.txt" <<'SCRIPT'
# A new workstation: nobody has signed on yet, so the user files are made
# with the administrators "ADMIN" and "SUPERVISOR", who have no password.
expect ENTRADA
  set USUARIO ADMIN
  action 0
# The first sign-on asks the new password twice.
expect SENHA1
  set SENHA 2024
expect SENHA2
  set SENHA 2024
# The main menu, signed on as an administrator: letter A opens the vehicle
# register on its general screen.
expect SHOW-GERAL
  check TIPO 1
  check ADMINISTRADOR 1
  action A
# A plate that is not on file opens a new vehicle: first the km|h window
# (the first reading and its date), then the vehicle screen, where "Incluir"
# stores it and brings back the general screen.
expect SHOW-GERAL
  set VEICULO.PLACA ABC1234
  action 1
expect INI-TELA
  set W1 01022024
  set W2 01022024
  set W3 15000
  set W4 15000
  action G
expect MOSTRA-TUDO1
  set VEICULO.PREFIXO 101
  set VEICULO.DESCRICAO "ONIBUS URBANO"
  action B
# "Sair" leaves the register, and on the main menu ends the program.
expect SHOW-GERAL
  action Z
expect SHOW-GERAL
  check TIPO 1
  action Z
SCRIPT

echo "Demonstration: QVMAN00 on a fresh workstation tree, driven by a dialog script."
echo
set +e
(cd "$demo/C/QV" && QV_HOME=$demo QV_DIALOG_SCRIPT=$demo/script.txt \
   QV_TRANSCRIPT=$demo/transcript.txt QV_SIGNON_DIR=$demo/run "$demo/C/QV/PRG/QVMAN00")
code=$?
set -e
echo "What each screen showed (the password is never written):"
sed 's/^/  /' "$demo/transcript.txt"
echo
echo "QVMAN00 ended with exit code $code. The data files it made:"
(cd "$demo/C/QV/DTA" && ls -1 | grep -v '\.lck$' | sed 's/^/  /')
echo
if [ -f "$demo/C/QV/LOG/QVMANAU.LOG" ]; then
  echo "The audit log C:\QV\LOG\QVMANAU.LOG, one line per store:"
  iconv -f WINDOWS-1252 -t UTF-8 "$demo/C/QV/LOG/QVMANAU.LOG" | tr -d '\r' | sed 's/ *$//; s/^/  /'
  echo
fi
echo "To work with the windows, run this command without QV_DEMO: it opens them on the"
echo "display, or on a virtual display served over VNC where there is none."
exit "$code"
