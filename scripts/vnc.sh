#!/usr/bin/env bash
# Gives the system's windows a display on a machine that has none.
#
#   eval "$(scripts/vnc.sh [OWNER_PID])"
#
# With DISPLAY or WAYLAND_DISPLAY set it does nothing: the windows open there.
# Otherwise it starts Xvnc, one process that is both a virtual X server and a
# VNC server, sending each change of the screen as it is drawn. It listens on
# 127.0.0.1 only and asks for a password made for this run; this script
# writes on the standard error how to connect, and prints on the standard
# output the settings that send the windows there (export DISPLAY=...
# XAUTHORITY=...). A window manager (openbox) runs on the display when
# installed. All of it ends when OWNER_PID (default: the calling shell) has
# ended, and only then: the servers run in a session of their own, so the
# Ctrl-C of a terminal reaches the program and not its display, and the
# program closes its windows before the display goes.
#
# Settings: QV_VNC_DISPLAY (first display number tried, 99), QV_VNC_PORT
# (first VNC port tried, 5900), QV_VNC_GEOMETRY (1920x1080: the display's
# width and height, optionally xDEPTH).
set -euo pipefail

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exit 0
fi

owner=${1:-$PPID}
say() { echo "vnc: $*" >&2; }

for tool in Xvnc vncpasswd xauth mcookie setsid; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    say "$tool is missing (scripts/setup.sh installs it)"
    exit 1
  fi
done

geometry=${QV_VNC_GEOMETRY:-1920x1080}
if ! [[ $geometry =~ ^([0-9]+x[0-9]+)(x([0-9]+))?$ ]]; then
  say "QV_VNC_GEOMETRY is WIDTHxHEIGHT or WIDTHxHEIGHTxDEPTH, not \"$geometry\""
  exit 1
fi
size=${BASH_REMATCH[1]}
depth=${BASH_REMATCH[3]:-24}

# A display number and a port nobody uses (the port as the kernel's socket
# tables say). Another run may take the same ones at the same moment: the
# server then does not start, and the next ones are tried.
listening() {
  local hex
  hex=$(printf ':%04X ' "$1")
  cat /proc/net/tcp /proc/net/tcp6 2>/dev/null | awk '$4 == "0A" {print $2 " "}' | grep -q "$hex"
}
n=${QV_VNC_DISPLAY:-99}
port=${QV_VNC_PORT:-5900}
next_free() {
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  while listening "$port"; do port=$((port + 1)); done
}

# Everything of this run in a folder only its owner can read: the X cookie,
# the VNC password, the log.
state=$(mktemp -d "${TMPDIR:-/tmp}/qv-vnc-XXXXXX")
chmod 700 "$state"
xvnc= wm= served=
# Whatever stops this script before the end takes its servers with it.
cleanup() {
  if [ -z "$served" ]; then
    for pid in $wm $xvnc; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$state"
  fi
}
trap cleanup EXIT
auth=$state/Xauthority
touch "$auth"
chmod 600 "$auth"

# (tr ends on a broken pipe once head has its eight characters.) The
# password reaches the server in a file, in the VNC password file's form,
# never on a command line that any user's process list shows.
password=$(LC_ALL=C tr -dc 'A-Za-z0-9' </dev/urandom 2>/dev/null | head -c 8 || true)
(umask 077 && printf '%s\n' "$password" | vncpasswd -f >"$state/passwd")

# Only X clients with the cookie reach it, only through its local socket;
# VNC viewers only on 127.0.0.1 (IPv4 only) and only with the password. It
# is ours once the display's lock holds its process id and the port
# listens while it runs (a server that finds its port taken ends).
started=
for _ in $(seq 20); do
  next_free
  xauth -f "$auth" add ":$n" . "$(mcookie)" >/dev/null 2>&1
  setsid Xvnc ":$n" -geometry "$size" -depth "$depth" -auth "$auth" -nolisten tcp \
    -rfbport "$port" -interface 127.0.0.1 -SecurityTypes VncAuth -rfbauth "$state/passwd" \
    -AlwaysShared -desktop "qvfleet" >"$state/xvnc.log" 2>&1 </dev/null &
  xvnc=$!
  for _ in $(seq 200); do
    if ! kill -0 "$xvnc" 2>/dev/null; then break; fi
    if [ "$( { tr -d ' \n' <"/tmp/.X$n-lock"; } 2>/dev/null)" = "$xvnc" ] && [ -S "/tmp/.X11-unix/X$n" ] &&
       listening "$port" && kill -0 "$xvnc" 2>/dev/null; then
      started=yes
      break
    fi
    sleep 0.05
  done
  [ -n "$started" ] && break
  kill "$xvnc" 2>/dev/null || true
  wait "$xvnc" 2>/dev/null || true
  xvnc=
  n=$((n + 1)) port=$((port + 1))
done
if [ -z "$started" ]; then
  say "the VNC display did not start:"; cat "$state/xvnc.log" >&2
  exit 1
fi

# A window manager, so that windows can be moved, stacked and closed as on
# any desktop; the screens work without one, only less comfortably.
# A window mapped while it starts may be left unpainted, so the program
# starts only once it manages the display (the root window names it).
if command -v openbox >/dev/null 2>&1; then
  DISPLAY=":$n" XAUTHORITY="$auth" setsid openbox >"$state/openbox.log" 2>&1 </dev/null &
  wm=$!
  for i in $(seq 100); do
    if command -v xprop >/dev/null 2>&1; then
      DISPLAY=":$n" XAUTHORITY="$auth" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
        grep -q 'window id' && break
    elif [ "$i" -ge 10 ]; then
      break
    fi
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.05
  done
fi

# The servers go with their owner, and only after it: the signals that end
# the owner (a terminal's Ctrl-C reaches its whole process group) do not end
# this watch.
(
  trap '' INT TERM HUP QUIT
  while kill -0 "$owner" 2>/dev/null; do sleep 0.2; done
  kill $wm $xvnc 2>/dev/null || true
  rm -rf "$state"
) </dev/null >/dev/null 2>&1 &
disown $! 2>/dev/null || true
served=yes

cat >&2 <<EOT
The windows are shown on a virtual display, served over VNC on this machine only:
  address   127.0.0.1:$port   (display :$n, $size)
  password  $password
Connect from this machine:       vncviewer 127.0.0.1:$port
Connect from another machine:    ssh -L $port:127.0.0.1:$port $(id -un)@$(hostname)
                                 then vncviewer 127.0.0.1:$port on that machine
EOT
printf 'export DISPLAY=%q\nexport XAUTHORITY=%q\n' ":$n" "$auth"
# Qt wants a private runtime folder; a session without a login has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then printf 'export XDG_RUNTIME_DIR=%q\n' "$state"; fi
