#!/usr/bin/env bash
# Gives the system's windows a display on a machine that has none.
#
#   eval "$(scripts/vnc.sh [OWNER_PID])"
#
# With DISPLAY or WAYLAND_DISPLAY set it does nothing: the windows open there.
# Otherwise it starts a virtual X server (Xvfb) and a VNC server (x11vnc) that
# listens on 127.0.0.1 only and asks for a password made for this run, writes
# on the standard error how to connect, and prints on the standard output the
# settings that send the windows there (export DISPLAY=... XAUTHORITY=...).
# A window manager (openbox) runs on the virtual display when installed. All
# of it ends when OWNER_PID (default: the calling shell) has ended.
#
# Settings: QV_VNC_DISPLAY (first display number tried, 99), QV_VNC_PORT
# (first VNC port tried, 5900), QV_VNC_GEOMETRY (1400x900x24).
set -euo pipefail

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exit 0
fi

owner=${1:-$PPID}
say() { echo "vnc: $*" >&2; }

for tool in Xvfb x11vnc xauth mcookie; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    say "$tool is missing (scripts/setup.sh installs it)"
    exit 1
  fi
done

# A display number nobody uses.
n=${QV_VNC_DISPLAY:-99}
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done

# Everything of this run in a folder only its owner can read: the X cookie,
# the VNC password, the logs.
state=$(mktemp -d "${TMPDIR:-/tmp}/qv-vnc-$n-XXXXXX")
chmod 700 "$state"
xvfb= vnc= wm= served=
# Whatever stops this script before the end takes its servers with it.
cleanup() {
  if [ -z "$served" ]; then
    for pid in $vnc $wm $xvfb; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$state"
  fi
}
trap cleanup EXIT
auth=$state/Xauthority
touch "$auth"
chmod 600 "$auth"
xauth -f "$auth" add ":$n" . "$(mcookie)" >/dev/null 2>&1

# Only clients with the cookie reach the X server, and only through its local
# socket.
Xvfb ":$n" -screen 0 "${QV_VNC_GEOMETRY:-1400x900x24}" -auth "$auth" -nolisten tcp \
  >"$state/xvfb.log" 2>&1 </dev/null &
xvfb=$!
for _ in $(seq 100); do
  [ -S "/tmp/.X11-unix/X$n" ] && break
  if ! kill -0 "$xvfb" 2>/dev/null; then
    say "the virtual X server did not start:"; cat "$state/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done

# (tr ends on a broken pipe once head has its eight characters.) The
# password goes to the server in a file, never on a command line that any
# user's process list shows.
# A window manager, so that windows can be moved, stacked and closed as on
# any desktop; the screens work without one, only less comfortably.
if command -v openbox >/dev/null 2>&1; then
  DISPLAY=":$n" XAUTHORITY="$auth" openbox >"$state/openbox.log" 2>&1 </dev/null &
  wm=$!
fi

password=$(LC_ALL=C tr -dc 'A-Za-z0-9' </dev/urandom 2>/dev/null | head -c 8 || true)
(umask 077 && printf '%s\n' "$password" >"$state/passwd")

# Loopback only, IPv4 only, with the password: nothing beyond this machine
# can connect, and nobody on it without the password.
x11vnc -display ":$n" -auth "$auth" -localhost -noipv6 -passwdfile "$state/passwd" \
  -autoport "${QV_VNC_PORT:-5900}" -forever -shared -quiet \
  >"$state/x11vnc.out" 2>"$state/x11vnc.log" </dev/null &
vnc=$!
port=
for _ in $(seq 200); do
  port=$(sed -n 's/^PORT=\([0-9]*\)$/\1/p' "$state/x11vnc.out" | head -n 1)
  [ -n "$port" ] && break
  if ! kill -0 "$vnc" 2>/dev/null; then break; fi
  sleep 0.05
done
if [ -z "$port" ]; then
  say "the VNC server did not start:"; cat "$state/x11vnc.log" >&2
  exit 1
fi

# The servers go with their owner.
(
  while kill -0 "$owner" 2>/dev/null; do sleep 0.2; done
  kill $vnc $wm $xvfb 2>/dev/null || true
  rm -rf "$state"
) </dev/null >/dev/null 2>&1 &
disown $! 2>/dev/null || true
served=yes

cat >&2 <<EOF
The windows are shown on a virtual display, served over VNC on this machine only:
  address   127.0.0.1:$port   (display :$n)
  password  $password
Connect from this machine:       vncviewer 127.0.0.1:$port
Connect from another machine:    ssh -L $port:127.0.0.1:$port $(id -un)@$(hostname)
                                 then vncviewer 127.0.0.1:$port on that machine
EOF
printf 'export DISPLAY=%q\nexport XAUTHORITY=%q\n' ":$n" "$auth"
# Qt wants a private runtime folder; a session without a login has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then printf 'export XDG_RUNTIME_DIR=%q\n' "$state"; fi
