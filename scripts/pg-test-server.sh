#!/usr/bin/env bash
# A throw-away PostgreSQL server for the server backend's tests and benchmark.
#
#   pg-test-server.sh start [DIR]   makes DIR (a new temporary folder when not
#                                   given), creates a cluster in it, starts it
#                                   and prints the settings to export;
#   pg-test-server.sh stop DIR      stops the server and removes DIR;
#   pg-test-server.sh halt DIR      stops it at once, as a crash would (the
#                                   data stays for a resume);
#   pg-test-server.sh resume DIR    starts it again on the same data.
#
# The server listens only on a Unix socket in DIR/socket (no TCP port at all),
# asks for a password (scram-sha-256), and the password lies only in
# DIR/pgpass, readable by the caller alone, which libpq reads through
# PGPASSFILE. Its superuser is "qv". initdb and postgres refuse to run as root:
# as root the server runs as the "postgres" system user of Debian's postgresql
# package (or $QV_TEST_PG_USER). The binaries are found through pg_config, or
# in $QV_TEST_PG_BIN.
#
# Printed by start (one "export" line each, ready for eval):
#   QV_TEST_SERVER   libpq connection string of the server, without password
#   PGPASSFILE       the password file
#   QV_TEST_PG_DIR   DIR, for stop, halt and resume
set -euo pipefail

die() { echo "pg-test-server: $*" >&2; exit 1; }

bin_dir() {
  if [ -n "${QV_TEST_PG_BIN:-}" ]; then echo "$QV_TEST_PG_BIN"; return; fi
  if command -v pg_config >/dev/null 2>&1; then
    local b; b=$(pg_config --bindir)
    if [ -x "$b/initdb" ]; then echo "$b"; return; fi
  fi
  local found
  found=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
  [ -n "$found" ] && [ -x "$found/initdb" ] || die "initdb not found (install postgresql or set QV_TEST_PG_BIN)"
  echo "$found"
}

# Runs a server program as the server's user.
as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "${QV_TEST_PG_USER:-postgres}" -- "$@"
  else
    "$@"
  fi
}

settings() {
  local dir=$1
  echo "export QV_TEST_SERVER='host=$dir/socket port=5432 user=qv dbname=postgres'"
  echo "export PGPASSFILE='$dir/pgpass'"
  echo "export QV_TEST_PG_DIR='$dir'"
}

pg_start() {
  local dir=$1 bin=$2
  as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null ||
    { cat "$dir/server.log" >&2 || true; die "the server did not start"; }
}

start() {
  local dir=${1:-}
  local bin; bin=$(bin_dir)
  if [ -z "$dir" ]; then
    dir=$(mktemp -d "${TMPDIR:-/tmp}/qv-pg-XXXXXX")
  else
    mkdir -p "$dir"
  fi
  dir=$(cd "$dir" && pwd)
  [ ! -e "$dir/data" ] || die "$dir already holds a cluster"
  mkdir -p "$dir/socket"
  chmod 700 "$dir"
  if [ "$(id -u)" -eq 0 ]; then
    chown "${QV_TEST_PG_USER:-postgres}" "$dir" "$dir/socket"
  fi

  # A fresh random password, handed to initdb in a file and then kept only in
  # the caller's password file.
  local password
  password=$(head -c 24 /dev/urandom | base64 | tr -d '/+=')
  local pwfile="$dir/initdb.pw"
  (umask 077; printf '%s\n' "$password" >"$pwfile")
  if [ "$(id -u)" -eq 0 ]; then chown "${QV_TEST_PG_USER:-postgres}" "$pwfile"; fi
  as_server "$bin/initdb" -D "$dir/data" -U qv --pwfile="$pwfile" \
    --auth-local=scram-sha-256 --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 \
    >"$dir/initdb.log" 2>&1 || { rm -f "$pwfile"; cat "$dir/initdb.log" >&2; die "initdb failed"; }
  rm -f "$pwfile"
  (umask 077; printf '%s\n' "$dir/socket:5432:*:qv:$password" >"$dir/pgpass")

  cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$dir/socket'
unix_socket_permissions = 0700
port = 5432
max_connections = 300
shared_buffers = 128MB
synchronous_commit = on
fsync = on
log_min_messages = warning
EOF
  pg_start "$dir" "$bin"
  settings "$dir"
  echo "# stop with: $0 stop '$dir'"
}

stop() {
  local dir=${1:?DIR}
  local bin; bin=$(bin_dir)
  [ -d "$dir/data" ] || die "$dir holds no cluster"
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_server "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 60 stop >/dev/null ||
      as_server "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null || true
  fi
  rm -rf "$dir"
}

halt() {
  local dir=${1:?DIR}
  local bin; bin=$(bin_dir)
  as_server "$bin/pg_ctl" -D "$dir/data" -m immediate -w -t 60 stop >/dev/null
}

resume() {
  local dir=${1:?DIR}
  local bin; bin=$(bin_dir)
  pg_start "$dir" "$bin"
}

case "${1:-}" in
  start) start "${2:-}" ;;
  stop) stop "${2:-}" ;;
  halt) halt "${2:-}" ;;
  resume) resume "${2:-}" ;;
  *) echo "usage: $0 start [DIR] | stop DIR | halt DIR | resume DIR" >&2; exit 2 ;;
esac
