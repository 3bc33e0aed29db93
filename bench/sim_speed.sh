#!/usr/bin/env bash
# The balance simulator's speed across all cores: runs PLAYERS players of POLICY for HOURS
# game hours each with one worker thread per core and prints the wall time and the game
# seconds simulated per wall second, with the machine's load before and after.
#
#   bench/sim_speed.sh [BUILD_DIR] [PLAYERS] [HOURS] [POLICY] [THREADS]
#
# The goal run is the default: 64 players x 72 hours of "taps-buys-cheapest" on every core.
# Without BUILD_DIR it measures the Release build, as the package ships it, in build-release/
# (configured and built first when missing or out of date).
set -euo pipefail

build=${1:-}
if [ -z "$build" ]; then
  build=build-release
  cd "$(dirname "$0")/.."
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZT_BUILD_TESTS=OFF -DZT_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" --target zoomtail-sim >/dev/null
fi
players=${2:-64}
hours=${3:-72}
policy=${4:-taps-buys-cheapest}
threads=${5:-$(nproc --all)}
sim="$build/zoomtail-sim"
[ -x "$sim" ] || { echo "no $sim: build first" >&2; exit 2; }
out=$(mktemp -d /tmp/zt-sim-speed-XXXXXX)
trap 'rm -rf "$out"' EXIT

echo "machine: $(nproc --all) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s.%N)
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$sim" --policy "$policy" --players "$players" --hours "$hours" \
  --threads "$threads" --out "$out" --quiet 2>&1 >/dev/null | grep 'game seconds played' || true
end=$(date +%s.%N)
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v s="$start" -v e="$end" -v p="$players" -v h="$hours" -v t="$threads" 'BEGIN {
  wall = e - s; game = p * h * 3600;
  printf "%d players x %g h of %s: %.1f s wall on %d threads, %.0f game s per wall s\n", p, h, "'"$policy"'", wall, t, game / wall }'
