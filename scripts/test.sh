#!/usr/bin/env bash
# The test command: installs what is missing, builds, and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$here/build}
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 300 -LE pg

# --- Sanitizers ----------------------------------------------------------------
# The platform, forms and record-file suites once more, built in a second
# folder with AddressSanitizer and UndefinedBehaviorSanitizer (QV_SANITIZE):
# any finding ends the test that met it. Only those suites and what they load
# are built there.
asan=${QV_ASAN_BUILD_DIR:-$here/build-asan}
cmake -S "$here" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=ON >/dev/null
cmake --build "$asan" -j "$(nproc)" --target sys_test recfile_test loader_test forms_test
(cd "$asan" && ctest --output-on-failure -j "$(nproc)" --timeout 300 -LE pg)

# --- Server backend ----------------------------------------------------------
# The record-file suite and every program's tests once more, as the "pg:"
# tests, with the indexed files of each test's workstation tree on a
# throw-away PostgreSQL server of its own (scripts/pg-test-server.sh: a
# temporary cluster on a Unix socket; each test takes a database of its own
# there). The server is stopped and removed whatever the tests answer.
pg_settings=$("$here/scripts/pg-test-server.sh" start)
eval "$(printf '%s\n' "$pg_settings" | grep '^export ')"
trap '"$here/scripts/pg-test-server.sh" stop "$QV_TEST_PG_DIR"' EXIT
ctest --output-on-failure -j "$(nproc)" --timeout 300 -L pg
