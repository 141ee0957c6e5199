#!/usr/bin/env bash
# Peak memory by song length: for each length (seconds; default 3 min, 9 min 50 s, 30 min and
# 3 h) makes a 128 kbit/s MP3 of a tone and pink noise and reports the peak resident size
# (/usr/bin/time -v) of an --audio-only render of the whole song and of the app headless
# playing it with three seeks (bench/stream_player.py).
#
#   bench/memory_by_length.sh [BUILD_DIR] [SECONDS...]
#
# Needs ffmpeg, python3 and GNU time.
set -euo pipefail

build=${1:-build}
shift || true
lengths=("$@")
[ ${#lengths[@]} -gt 0 ] || lengths=(180 590 1800 10800)
app="$build/src/app/orbitone"
[ -x "$app" ] || { echo "no $app: build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/orbitone-memory-XXXXXX")
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)

peak() {  # prints the command's peak resident size in MB and its wall time
  /usr/bin/time -v "$@" >"$work/out.txt" 2>"$work/time.txt" || {
    cat "$work/out.txt" "$work/time.txt" >&2
    return 1
  }
  local kb wall
  kb=$(awk -F: '/Maximum resident set size/{gsub(/ /, "", $2); print $2}' "$work/time.txt")
  wall=$(awk '/Elapsed \(wall clock\)/{print $NF}' "$work/time.txt")
  printf '%5d MB (%s)' $((kb / 1024)) "$wall"
}

printf '%-9s %-22s %-22s\n' length "render --audio-only" "playing, three seeks"
for seconds in "${lengths[@]}"; do
  song="$work/song-$seconds.mp3"
  ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=$seconds:sample_rate=44100" \
    -f lavfi -i "anoisesrc=d=$seconds:c=pink:r=44100:a=0.05" \
    -filter_complex "[0][1]amix=inputs=2,aformat=channel_layouts=stereo" -b:a 128k "$song"
  render=$(peak "$app" render "$song" -o "$work/out.m4a" -y --audio-only --data-dir "$work/d1")
  play=$(peak python3 "$here/stream_player.py" "$app" "$song" "$work/d2")
  printf '%-9s %-22s %-22s\n' "${seconds}s" "$render" "$play"
  rm -f "$song" "$work/out.m4a"
done
