#!/usr/bin/env bash
# The window's cost on a machine without a GPU: the player under Xvfb (software GL), pinned to
# CORES (default 0,1), idle on the first-run screen and playing a song. Each case runs twice,
# for a short and a long count of frames, and the difference gives the steady state without
# the start-up: the CPU used (in cores) and the frames drawn a second. Last, playing with a
# list of 100,000 songs on the playlist page.
#
#   bench/window_cpu.sh [BUILD_DIR] [CORES]
#
# Needs Xvfb, ffmpeg and GNU time.
set -euo pipefail

build=${1:-build}
cores=${2:-0,1}
app="$build/src/app/orbitone"
[ -x "$app" ] || { echo "no $app: build first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "needs Xvfb" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/orbitone-window-cpu-XXXXXX")
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
unset WAYLAND_DISPLAY
ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=120" -f lavfi \
  -i "anoisesrc=d=120:c=pink:a=0.1" -filter_complex "[0][1]amix=inputs=2" -ac 2 "$work/song.mp3"

# label, frames, args...: prints "wall cpu frames drawn"
run() {
  local frames=$1
  shift
  rm -rf "$work/data"
  if [ -n "${songs_list:-}" ]; then
    mkdir -p "$work/data/PlayLists"
    cp "$songs_list" "$work/data/PlayLists/Music_playlist.playlist"
  fi
  env -u DBUS_SESSION_BUS_ADDRESS SDL_AUDIODRIVER=dummy ORBITONE_LOG=info \
    /usr/bin/time -f "%e %U %S" -o "$work/time.txt" taskset -c "$cores" \
    "$app" --data-dir "$work/data" --control-socket "$work/control.sock" \
    --quit-after-frames "$frames" "$@" 2>"$work/log" >/dev/null || {
    cat "$work/log" >&2
    return 1
  }
  local drawn
  drawn=$(sed -n 's/.*Frames drawn: \([0-9]*\).*/\1/p' "$work/log" | tail -1)
  read -r wall user sys <"$work/time.txt"
  echo "$wall $(echo "$user + $sys" | bc) $frames ${drawn:-$frames}"
}

measure() {  # label, args...
  local label=$1
  shift
  read -r w1 c1 f1 d1 < <(run 120 "$@")
  read -r w2 c2 f2 d2 < <(run 720 "$@")
  python3 - "$label" "$w1" "$c1" "$d1" "$w2" "$c2" "$d2" <<'EOF'
import sys
label = sys.argv[1]
w1, c1, d1, w2, c2, d2 = map(float, sys.argv[2:])
dw = w2 - w1
print(f"{label:8s} {(c2 - c1) / dw:5.2f} cores  {(d2 - d1) / dw:5.1f} frames drawn/s"
      f"  (steady {dw:.1f} s)")
EOF
}

echo "window at 1280x720 under Xvfb, cores $cores ($(nproc) online)"
measure idle
measure playing "$work/song.mp3"
# A library of 100,000 songs (names only: they show as gone) on the playlist page.
python3 -c "
with open('$work/list.playlist', 'w') as f:
    for i in range(100000): f.write('/music/artist %d/song %d.mp3\\n' % (i % 97, i))"
songs_list="$work/list.playlist" measure "100k" "$work/song.mp3"
