#!/usr/bin/env bash
# The long fuzz run: every target for an hour (or --seconds N), all at once on at most four
# cores, then per target the inputs run (execs), the corpus size and the crashes found. The
# grown corpora, findings and logs are kept in BUILD/fuzz-long/<target> (not in the tree).
#
#   scripts/fuzz-long.sh [--seconds N] [--build DIR] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=3600
build=build-sanitize-clang
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
    *) args+=("$1"); shift ;;
  esac
done
cores=$(nproc)
jobs=$((cores < 4 ? cores : 4))
keep=$build/fuzz-long
rm -rf "$keep"
echo "long fuzz run: ${seconds}s per target, $jobs at a time, on $(uname -n) ($cores cores), started $(date -u +%Y-%m-%dT%H:%M:%SZ)"
scripts/fuzz.sh --build "$build" --seconds "$seconds" --jobs "$jobs" --keep "$keep" "${args[@]}"
echo "finished $(date -u +%Y-%m-%dT%H:%M:%SZ); corpora, findings and logs in $keep"
