#!/usr/bin/env bash
# Installs a build into a scratch prefix and plays the installed game from / with an empty
# environment; then makes the .deb from the same build, checks what it holds and what it
# depends on, unpacks it and plays the unpacked game. Validates the menu entry and the
# AppStream file where the validators are installed. Nothing is installed outside a scratch
# folder. Usage: scripts/check-install.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
[ -f "$build/CPackConfig.cmake" ] || { echo "check-install: $build is not a configured build folder" >&2; exit 1; }
app_id=com.zoomtail.purrloop
scratch=$(mktemp -d /tmp/zt-check-install-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "check-install: FAIL: $*" >&2; failed=1; }
pass() { echo "check-install: ok: $*"; }

# PNG width and height from the IHDR chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

# Plays a few seconds through BINARY from /, with nothing in its environment but HOME (a scratch
# folder, so the save goes there): taps, a wait, the gold a lap paid, quit.
play() {
  local binary=$1 home=$2 out
  mkdir -p "$home"
  out=$(cd / && printf 'advance 1.6\ntap 600\nadvance 3\nget int GoldCoin\ntext GameMaster.goldText\nquit\n' |
        env -i HOME="$home" "$binary" --headless 2>"$home/stderr") || { fail "$binary exited $?: $(cat "$home/stderr")"; return; }
  mapfile -t a <<<"$out"
  if [ "${#a[@]}" -ne 6 ] || [ "${a[0]}${a[1]}${a[2]}${a[5]}" != "okokokok" ] || ! [[ ${a[3]} =~ ^[1-9][0-9]*$ ]] ||
     [ "${a[4]}" != "${a[3]}" ]; then
    fail "$binary answered: $(echo "$out" | tr '\n' '|')"
    return
  fi
  [ -f "$home/.local/share/zoomtail/save.db" ] || { fail "$binary kept no save in $home/.local/share/zoomtail"; return; }
  pass "$binary played from / with env -i: a lap paid ${a[3]} gold"
}

# The paths every install holds, relative to the prefix; BIN is where its programs are.
check_tree() {
  local root=$1 bin=$2 t size before=$failed
  failed=0
  for t in zoomtail $(for f in app/tools/*.cpp; do basename "$f" .cpp; done); do
    [ -x "$root/$bin/$t" ] || fail "no program $root/$bin/$t"
  done
  for f in share/zoomtail/data/terms.csv share/zoomtail/data/layouts/styles.json share/zoomtail/art/cat/skeleton.json \
           share/zoomtail/art/icons/icon_1.svg share/applications/$app_id.desktop \
           share/metainfo/$app_id.metainfo.xml share/icons/hicolor/scalable/apps/$app_id.svg \
           share/man/man6/zoomtail.6.gz share/doc/zoomtail/copyright; do
    [ -s "$root/$f" ] || fail "no $root/$f"
  done
  for size in 16 24 32 48 64 128 256 512; do
    f="$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    if [ ! -f "$f" ]; then fail "no $f"; elif [ "$(png_size "$f")" != "${size}x${size}" ]; then
      fail "$f is $(png_size "$f")"; fi
  done
  [ $failed -eq 0 ] && pass "$root holds the programs, content, icons 16..512, menu entry, metainfo and manual"
  [ $before -eq 0 ] || failed=1
}

validate() {
  local root=$1
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/share/applications/$app_id.desktop" && pass "desktop-file-validate $app_id.desktop" ||
      fail "desktop-file-validate $root/share/applications/$app_id.desktop"
  else
    echo "check-install: skipped: desktop-file-validate is not installed"
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" >"$scratch/as.txt" 2>&1 &&
      pass "appstreamcli validate --no-net $app_id.metainfo.xml" ||
      fail "appstreamcli validate: $(cat "$scratch/as.txt")"
  else
    echo "check-install: skipped: appstreamcli is not installed"
  fi
}

# 1. A prefix install.
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
check_tree "$prefix" bin
validate "$prefix"
play "$prefix/bin/zoomtail" "$scratch/home-prefix"
# The installed simulator finds its policies beside it too: two players for twelve game minutes.
if (cd / && env -i HOME="$scratch/home-sim" "$prefix/bin/zoomtail-sim" --policy taps-buys-cheapest --players 2 \
      --hours 0.2 --threads 2 --out "$scratch/sim-run" --quiet >"$scratch/sim.log" 2>&1) &&
   [ "$(wc -l <"$scratch/sim-run/group-0.csv")" -gt 20 ]; then
  pass "$prefix/bin/zoomtail-sim ran its installed policy from / with env -i"
else
  fail "$prefix/bin/zoomtail-sim: $(tail -3 "$scratch/sim.log")"
fi
# It reads the content beside it, not the source tree's: take a table or a picture away and
# the start names the installed file.
for gone in share/zoomtail/data/running_machine.csv share/zoomtail/art/cat/skeleton.json; do
  rm -rf "$scratch/broken" && cp -a "$prefix" "$scratch/broken" && rm "$scratch/broken/$gone"
  if msg=$(cd / && echo quit | env -i HOME="$scratch/home-broken" "$scratch/broken/bin/zoomtail" --headless 2>&1); then
    fail "the install without $gone still started: $msg"
  elif [[ $msg != *"$scratch/broken/$gone"* ]]; then
    fail "the install without $gone said: $msg"
  else
    pass "without $gone the installed game stops naming $scratch/broken/$gone"
  fi
done

# 2. The Debian package, from the same build.
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/deb" >"$scratch/cpack.txt" 2>&1) ||
  { cat "$scratch/cpack.txt" >&2; fail "cpack -G DEB"; exit 1; }
deb=$(ls "$scratch"/deb/zoomtail_*.deb)
pass "cpack made $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for f in ./usr/games/zoomtail ./usr/share/zoomtail/data/terms.csv ./usr/share/zoomtail/art/cat/skeleton.json \
         ./usr/share/icons/hicolor/48x48/apps/$app_id.png ./usr/share/icons/hicolor/512x512/apps/$app_id.png \
         ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
         ./usr/share/doc/zoomtail/copyright; do
  grep -qxF "$f" <<<"$contents" || fail "the package has no $f"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section $(dpkg-deb -f "$deb" Section), not games"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsqlite3-0 libcurl4 fonts-dejavu-core; do
  [[ ", $depends," == *", $p "* || ", $depends," == *", $p,"* ]] || fail "the package does not depend on $p: $depends"
done
pass "dpkg-deb --contents has the programs, content, icons, menu entry and metainfo; Depends: $depends"

unpacked=$scratch/unpacked
dpkg-deb -x "$deb" "$unpacked"
check_tree "$unpacked/usr" games
validate "$unpacked/usr"
grep -qx "Exec=/usr/games/zoomtail" "$unpacked/usr/share/applications/$app_id.desktop" ||
  fail "the package's menu entry does not start /usr/games/zoomtail"
play "$unpacked/usr/games/zoomtail" "$scratch/home-unpacked"

# dpkg's own install into a scratch root: its database there is empty, so the dependencies
# cannot be seen as met and are forced; the files, the package's record and its start are checked.
if [ "$(id -u)" -eq 0 ]; then
  root=$scratch/root
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
  touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
  if dpkg --root="$root" --log=/dev/null --force-depends -i "$deb" >"$scratch/dpkg.txt" 2>&1 &&
     [ "$(dpkg --root="$root" -s zoomtail | sed -n 's/^Status: //p')" = "install ok installed" ]; then
    pass "dpkg --root installed the package into a scratch root"
    play "$root/usr/games/zoomtail" "$scratch/home-root"
  else
    fail "dpkg --root -i: $(cat "$scratch/dpkg.txt")"
  fi
else
  echo "check-install: skipped: dpkg --root into a scratch root (needs root)"
fi
# apt's answer to installing the file on this machine, simulated: no change is made.
if command -v apt-get >/dev/null; then
  if apt-get install -s "$deb" >"$scratch/apt.txt" 2>&1 && grep -q "^Inst zoomtail " "$scratch/apt.txt"; then
    pass "apt-get install -s $(basename "$deb"): its dependencies resolve"
  else
    fail "apt-get install -s: $(cat "$scratch/apt.txt")"
  fi
fi
if command -v lintian >/dev/null; then
  lintian "$deb" >"$scratch/lintian.txt" 2>&1 || true
  grep -q "^E: " "$scratch/lintian.txt" && fail "lintian errors: $(grep '^E: ' "$scratch/lintian.txt")"
  pass "lintian: $(grep -c '^E: ' "$scratch/lintian.txt" || true) errors, $(grep -c '^W: ' "$scratch/lintian.txt" || true) warnings"
  grep '^W: ' "$scratch/lintian.txt" || true
else
  echo "check-install: skipped: lintian is not installed"
fi

if [ $failed -ne 0 ]; then
  echo "check-install: FAILED" >&2
  exit 1
fi
echo "check-install: passed"
