#!/usr/bin/env bash
# Builds the Debian package: a Release build in its own folder (build-deb, or $1), without the
# tests and benchmarks, then cpack -G DEB; then lintian on the .deb where lintian is installed
# (fails on errors, lists warnings). Prints the package's path last.
# Install it with:  sudo apt-get install ./build-deb/zoomtail_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build-deb}
jobs=$(nproc)
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Debian's hardening flags (stack protector, fortified calls, read-only relocations, bind now).
flags=()
if command -v dpkg-buildflags >/dev/null; then
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cpp=$(dpkg-buildflags --get CPPFLAGS)
  flags=(-DCMAKE_C_FLAGS="$cpp $(dpkg-buildflags --get CFLAGS)" -DCMAKE_CXX_FLAGS="$cpp $(dpkg-buildflags --get CXXFLAGS)"
         -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)")
fi
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZT_BUILD_TESTS=OFF -DZT_BUILD_BENCH=OFF \
  "${flags[@]}" "${launcher[@]}" >/dev/null
cmake --build "$folder" -j "$jobs"
rm -f "$folder"/zoomtail_*.deb
(cd "$folder" && cpack -G DEB >/dev/null)
deb=$(ls "$folder"/zoomtail_*.deb)
if command -v lintian >/dev/null; then
  # lintian exits non-zero for warnings too; errors are what stop a package.
  report=$(lintian "$deb" 2>&1 | grep -v "running with root privileges" || true)
  [ -n "$report" ] && echo "$report"
  if grep -q "^E: " <<<"$report"; then
    echo "build-deb: lintian reports errors in $deb" >&2
    exit 1
  fi
  echo "build-deb: lintian: $(grep -c '^E: ' <<<"$report" || true) errors, $(grep -c '^W: ' <<<"$report" || true) warnings"
else
  echo "build-deb: lintian is not installed; the package was not checked by it"
fi
echo "$deb"
