#!/usr/bin/env bash
# Installs the Debian packages the system builds and runs with, where missing.
# Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  g++ cmake ninja-build
  libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libsodium-dev libcurl4-openssl-dev libarchive-dev
  # Qt Charts' CMake package needs the OpenGL module's files.
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev
  tigervnc-standalone-server tigervnc-tools xauth openbox x11-utils
  libpq-dev postgresql
  python3-pyftpdlib python3-openssl openssl
  gnucobol3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# The benchmark's peer is any cobc on the machine; do not insist on the package
# when a compiler is already there.
if command -v cobc >/dev/null 2>&1; then
  missing=("${missing[@]/gnucobol3}")
fi
missing=($(printf '%s\n' "${missing[@]}" | grep -v '^$' || true))

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: every package is installed"
  exit 0
fi

echo "setup: installing ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
