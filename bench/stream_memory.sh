#!/usr/bin/env bash
# Memory of a long song: makes a song of HOURS hours (default 3) as a 128 kbit/s MP3 and reports
# the peak resident size (/usr/bin/time -v) of
#   - an --audio-only render of the whole song,
#   - the app headless playing it and seeking with the player's slider (bench/stream_player.py),
#   - the same with a video recording running over the seeks.
# Songs over ten minutes are streamed, so each stays far below the song's decoded size (a
# 3-hour song decodes to about 3.8 GB of float samples).
#
#   bench/stream_memory.sh [BUILD_DIR] [HOURS] [SONG]
#
# Needs ffmpeg, python3 and GNU time. SONG (optional) is used instead of making one.
set -euo pipefail

build=${1:-build}
hours=${2:-3}
app="$build/src/app/orbitone"
[ -x "$app" ] || { echo "no $app: build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/orbitone-stream-XXXXXX")
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)

song=${3:-}
if [ -z "$song" ]; then
  song="$work/long.mp3"
  seconds=$(python3 -c "print(int($hours * 3600))")
  echo "making a ${hours}-hour song ($seconds s)..."
  ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=$seconds:sample_rate=44100" \
    -f lavfi -i "anoisesrc=d=$seconds:c=pink:r=44100:a=0.05" \
    -filter_complex "[0][1]amix=inputs=2,aformat=channel_layouts=stereo" -b:a 128k "$song"
fi

peak() {  # label, command...: prints the command's peak resident size
  local label=$1
  shift
  /usr/bin/time -v "$@" >"$work/out.txt" 2>"$work/time.txt" || {
    cat "$work/out.txt" "$work/time.txt" >&2
    return 1
  }
  local kb wall
  kb=$(awk -F: '/Maximum resident set size/{gsub(/ /, "", $2); print $2}' "$work/time.txt")
  wall=$(awk '/Elapsed \(wall clock\)/{print $NF}' "$work/time.txt")
  printf '%-34s peak resident %6d MB, wall %s\n' "$label" $((kb / 1024)) "$wall"
}

peak "render --audio-only (whole song)" "$app" render "$song" -o "$work/out.m4a" -y --audio-only \
  --data-dir "$work/data-render"
peak "headless player, three seeks" python3 "$here/stream_player.py" "$app" "$song" \
  "$work/data-player"
peak "headless player, seeks, recording" python3 "$here/stream_player.py" "$app" "$song" \
  "$work/data-record" --record
