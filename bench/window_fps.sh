#!/usr/bin/env bash
# Runs the desktop window under Xvfb with SDL's software renderer and reports, for each
# phase, the frames that reached the screen per second and the game's CPU share of one core
# over SECONDS (default 10): the cat running (clicks on the room 4 times a second), the cat
# sitting (no input), and the window minimised.
#
#   bench/window_fps.sh [BUILD_DIR] [SECONDS]
#
# Needs Xvfb and xdotool; minimising needs a window manager (openbox):
#   apt-get install xvfb xdotool openbox
# ZOOMTAIL_RENDERER is passed through, so ZOOMTAIL_RENDERER=accelerated measures the GPU path.
set -euo pipefail

build=${1:-build}
seconds=${2:-10}
game="$build/zoomtail"
[ -x "$game" ] || { echo "no $game: build first" >&2; exit 2; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xvfb xdotool openbox)" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  [ -z "${ZT_KEEP_LOG:-}" ] || cp "$work/game.log" "$ZT_KEEP_LOG"
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
disp=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then disp=$n; break; fi
done
[ -n "$disp" ] || { echo "no free X display number" >&2; exit 2; }
Xvfb ":$disp" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
pids+=("$xpid")
export DISPLAY=":$disp"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

wm=none
if command -v openbox >/dev/null; then
  openbox >"$work/wm.log" 2>&1 &
  pids+=("$!")
  wm=openbox
  sleep 0.5
fi

unset SDL_VIDEODRIVER SDL_AUDIODRIVER
export SDL_AUDIODRIVER=dummy
# A player who answered the consent window before, so the clicks reach the room.
mkdir -p "$work/data"
printf 'IABTCF_AddtlConsent=2~2878.1301.2506~dv.\n' >"$work/data/shared_prefs.txt"
ZOOMTAIL_FRAME_STATS=1 "$game" --data-dir "$work/data" 2>"$work/game.log" &
gpid=$!
pids+=("$gpid")
win=$(xdotool search --sync --onlyvisible --pid "$gpid" 2>/dev/null | head -1)
[ -n "$win" ] || { echo "the game's window did not appear" >&2; cat "$work/game.log" >&2; exit 1; }
renderer=${ZOOMTAIL_RENDERER:-software}

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
last_frames() { grep "frames shown" "$work/game.log" | tail -1 | awk '{print $4, $6}'; }

clicker=""
start_clicking() {
  # The room between the top bar and the buttons, away from every widget.
  (while true; do xdotool mousemove --window "$win" 300 300 click 1 >/dev/null 2>&1 || true; sleep 0.25; done) &
  clicker=$!
  pids+=("$clicker")
}
stop_clicking() { [ -z "$clicker" ] || { kill "$clicker" 2>/dev/null || true; wait "$clicker" 2>/dev/null || true; clicker=""; }; }

# Prints "fps cpu% xvfb%" over the next $seconds, measured with the game's own clock for frames.
measure() {
  local f0 t0 c0 x0 w0 f1 t1 c1 x1 w1
  sleep 1.1  # a fresh stats line
  read -r f0 t0 < <(last_frames)
  c0=$(cpu_ticks "$gpid"); x0=$(cpu_ticks "$xpid"); w0=$(date +%s.%N)
  sleep "$seconds"
  sleep 1.1
  read -r f1 t1 < <(last_frames)
  c1=$(cpu_ticks "$gpid"); x1=$(cpu_ticks "$xpid"); w1=$(date +%s.%N)
  awk -v f0="$f0" -v t0="$t0" -v f1="$f1" -v t1="$t1" -v c0="$c0" -v c1="$c1" -v x0="$x0" -v x1="$x1" \
      -v w0="$w0" -v w1="$w1" -v hz="$ticks" 'BEGIN {
    fps = (t1 > t0) ? (f1 - f0) / (t1 - t0) : 0
    printf "%.1f %.1f %.1f\n", fps, 100 * (c1 - c0) / hz / (w1 - w0), 100 * (x1 - x0) / hz / (w1 - w0) }'
}

report() { printf "| %-22s | %8s | %10s | %10s |\n" "$1" "$2" "$3" "$4"; }

sleep 2  # start-up: first frame, sound device, save
echo "window benchmark: $renderer renderer, window manager $wm, ${seconds} s a phase, $(nproc) cores"
report "phase" "fps" "game CPU %" "Xvfb CPU %"
report "----------------------" "--------" "----------" "----------"

start_clicking
sleep 2
perfpid=""
if [ -n "${ZT_PERF:-}" ]; then  # developer aid: a profile of the running phase
  perf record -q --call-graph dwarf,16384 -o "$ZT_PERF" -p "$gpid" -- sleep "$seconds" >/dev/null 2>&1 &
  perfpid=$!
fi
read -r fps cpu xcpu < <(measure)
[ -z "$perfpid" ] || wait "$perfpid" || true
report "cat running" "$fps" "$cpu" "$xcpu"
stop_clicking

sleep 4  # the cat slows down to a sit
read -r fps cpu xcpu < <(measure)
report "cat sitting" "$fps" "$cpu" "$xcpu"

if [ "$wm" = none ]; then
  report "minimised" "-" "-" "(no window manager)"
else
  xdotool windowminimize "$win"
  sleep 1
  read -r fps cpu xcpu < <(measure)
  report "minimised" "$fps" "$cpu" "$xcpu"
fi
kill -TERM "$gpid" 2>/dev/null || true
