#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, when missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
          libsqlite3-dev sqlite3 libgtest-dev libbenchmark-dev fonts-dejavu-core
          libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev libcli11-dev libssl-dev)
packages+=(clang libclang-rt-14-dev)  # the sanitizer build; ccache is used when present, not required
packages+=(gnuplot-nox)  # the balance report's plots
packages+=(desktop-file-utils appstream)  # validators of the menu entry and metainfo (lintian: scripts/build-deb.sh, when present)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
