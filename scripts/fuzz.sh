#!/usr/bin/env bash
# Runs each fuzz target (fuzz/Fuzz*.cpp) for a bounded time on a scratch copy of its seed
# corpus and fails on any crash, sanitizer report, leak or hang. The tree is not changed.
#
#   scripts/fuzz.sh [--build DIR] [--seconds N] [--jobs N] [--keep DIR] [TARGET...]
#
# --build   the clang sanitizer build configured with -DZT_FUZZ=ON (default build-sanitize-clang)
# --seconds per target (default $ZT_FUZZ_SECONDS, else 30)
# --jobs    targets run at once, one core each (default 1)
# --keep    copy each target's grown corpus and findings to DIR/<target>
set -uo pipefail
cd "$(dirname "$0")/.."
build=build-sanitize-clang
seconds=${ZT_FUZZ_SECONDS:-30}
jobs=1
keep=""
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 64 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if ! [[ "$seconds" =~ ^[0-9]+$ && "$seconds" -gt 0 && "$jobs" =~ ^[0-9]+$ && "$jobs" -gt 0 ]]; then
  echo "fuzz.sh: --seconds and --jobs take a positive whole number" >&2
  exit 64
fi
if [ -f "$build/fuzz-skipped.txt" ]; then
  echo "fuzz targets skipped: $(cat "$build/fuzz-skipped.txt")"
  exit 0
fi
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/Fuzz*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
for t in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/$t" ]; then
    echo "fuzz.sh: $build/fuzz/$t is missing: configure $build with -DZT_FUZZ=ON and build it" >&2
    exit 1
  fi
done

# A hang is an input that runs longer than this; the longest a driver input may ask for
# takes a few seconds.
timeout=25
rss=3072
root=$(mktemp -d "${TMPDIR:-/tmp}/zoomtail-fuzz.XXXXXX")

run_target() {
  local t=$1 dir=$root/$1
  mkdir -p "$dir/artifacts" "$dir/tmp"
  cp -r "fuzz/corpus/$t" "$dir/corpus"
  local seeds
  seeds=$(find "$dir/corpus" -type f | wc -l)
  local flags=(-max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb="$rss" -print_final_stats=1
               -artifact_prefix="$dir/artifacts/")
  [ -f "fuzz/$t.dict" ] && flags+=(-dict="fuzz/$t.dict")
  if [ -f "fuzz/$t.options" ]; then
    while read -r line; do
      [[ -z "$line" || "$line" == \#* ]] || flags+=("$line")
    done < "fuzz/$t.options"
  fi
  local start=$SECONDS rc=0
  TMPDIR=$dir/tmp SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/$t" "${flags[@]}" "$dir/corpus" > "$dir/log" 2>&1 || rc=$?
  local execs corpus findings
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$dir/log" | tail -1 | awk '{print $2}')
  corpus=$(find "$dir/corpus" -type f | wc -l)
  findings=$(find "$dir/artifacts" -type f | wc -l)
  local verdict=ok
  if [ "$rc" -ne 0 ] || [ "$findings" -gt 0 ] ||
     grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY: ' "$dir/log"; then
    verdict=FAILED
  fi
  printf '%-20s %s  %ss  execs %s  corpus %s -> %s  crashes %s  exit %s\n' "$t" "$verdict" \
    "$((SECONDS - start))" "${execs:-?}" "$seeds" "$corpus" "$findings" "$rc" > "$dir/result"
  if [ -n "$keep" ]; then
    mkdir -p "$keep/$t"
    cp -r "$dir/corpus" "$dir/artifacts" "$dir/log" "$keep/$t/"
  fi
}

running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  echo "fuzzing $t for ${seconds}s"
  run_target "$t" &
  running=$((running + 1))
done
wait

failed=0
for t in "${targets[@]}"; do
  cat "$root/$t/result"
  if grep -q FAILED "$root/$t/result"; then
    failed=1
    echo "---- $t: the end of its log ($root/$t/log); findings in $root/$t/artifacts/"
    grep -v '^zoomtail: \|^error: \|^debug: ' "$root/$t/log" | tail -n 60
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz.sh: a target failed; its scratch folder is kept: $root"
  exit 1
fi
rm -rf "$root"
