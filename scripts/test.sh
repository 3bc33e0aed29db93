#!/usr/bin/env bash
# Installs what is missing, checks that no include points up, builds everything and runs
# the whole test suite: once in a normal GCC build, once built by clang under the address
# and undefined-behaviour sanitizers, so both compilers see every file.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-includes.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc)

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")
# The install and the .deb, made from that build and played from a scratch folder.
scripts/check-install.sh build

# Its own folder: a build folder keeps the compiler it was first configured with.
# ZT_FUZZ adds the fuzzer's coverage hooks to this build and builds the fuzz targets with it.
CC=clang CXX=clang++ cmake -S . -B build-sanitize-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZT_SANITIZE=ON \
  -DZT_BUILD_BENCH=OFF -DZT_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build build-sanitize-clang -j "$jobs"
(cd build-sanitize-clang && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs")

# Each fuzz target for a bounded time (ZT_FUZZ_SECONDS, default 30) on a copy of its corpus.
scripts/fuzz.sh --build build-sanitize-clang --jobs "$jobs"
