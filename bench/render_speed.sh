#!/usr/bin/env bash
# Times, on two cores (taskset -c 0,1), one render of a song against FFmpeg's own showspectrum
# filter to MP4 and against the encode-only limit (the render's own frames and sound through the
# same encoder settings), at 640x480 and 1920x1080 at 24 fps, plus an --audio-only render, and
# prints the speeds as multiples of real time and their ratios.
#
#   bench/render_speed.sh [BUILD_DIR] [SONG_SECONDS]
#
# BENCH_CPUS picks the two cores (default 0,1), for a machine where those are busy.
# Needs ffmpeg, bc and python3, and bench_app built (the encode-only limit and the encode's PSNR).
set -euo pipefail

build=${1:-build}
seconds=${2:-60}
cpus=${BENCH_CPUS:-0,1}
app="$build/src/app/orbitone"
[ -x "$app" ] || { echo "no $app: build first" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/orbitone-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A song with something in every band: a bass line, a chord, a beat and some hiss.
song="$work/song.mp3"
ffmpeg -loglevel error -f lavfi -i \
  "aevalsrc='0.3*sin(2*PI*(55+55*mod(floor(t*2),2))*t)+0.15*sin(2*PI*440*t)*(0.6+0.4*sin(2*PI*0.25*t))+0.1*sin(2*PI*660*t)+0.4*exp(-20*mod(t,0.5))*sin(2*PI*80*t)|0.3*sin(2*PI*(55+55*mod(floor(t*2),2))*t)+0.15*sin(2*PI*554*t)+0.4*exp(-20*mod(t,0.5))*sin(2*PI*80*t)':s=44100:d=$seconds" \
  -f lavfi -i "anoisesrc=d=$seconds:a=0.03:r=44100" \
  -filter_complex "[0][1]amix=inputs=2:normalize=0" -c:a libmp3lame -b:a 192k "$song"

wall() {  # wall seconds of the command
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
ratio() { echo "scale=2; $1 / $2" | bc -l; }

# The encode-only limit: the renderer's own frames of the screen and the song's sound through
# the render's encoder settings (bench/app/EncodeLimitBench.cpp), with the encode's luma PSNR.
parse_limits() {
  python3 -c 'import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    w, h = b["name"].split("/")[1:3]
    print("%sx%s %.2f %.1f %.0f" % (w, h, b["x_real_time"], b["psnr_y_db"], b["bit_rate"]))'
}
limits=$(taskset -c "$cpus" "$build/bench/bench_app" --benchmark_filter=EncodeLimit \
  --benchmark_format=json 2>/dev/null | parse_limits)

printf '%-10s %9s %13s %12s %13s %10s %9s\n' size render showspectrum encode-only \
  render/limit bit/s "PSNR(Y)"
for size in 640x480 1920x1080; do
  w=${size%x*}
  h=${size#*x}
  # The render's own choices: superfast up to 720p, ultrafast above, and its default bit rate.
  if [ $((w * h)) -gt $((1280 * 720)) ]; then preset=ultrafast bpp=0.16; else preset=superfast bpp=0.14; fi
  bitrate=$(printf '%.0f' "$(echo "$bpp * $w * $h * 24" | bc -l)")
  render_s=$(wall taskset -c "$cpus" "$app" render "$song" -o "$work/render.mp4" -y --size "$size" --fps 24)
  spectrum_s=$(wall taskset -c "$cpus" ffmpeg -y -i "$song" -filter_complex \
    "[0:a]showspectrum=s=$size:slide=scroll:mode=combined,fps=24,format=yuv420p[v]" \
    -map "[v]" -map 0:a -c:v libx264 -preset "$preset" -b:v "$bitrate" -bf 0 -g 48 \
    -keyint_min 48 -x264-params scenecut=0 -c:a aac -aac_coder fast -b:a 128k "$work/spectrum.mp4")
  read -r _ limit psnr limit_bitrate < <(echo "$limits" | grep "^$size ")
  render_x=$(ratio "$seconds" "$render_s")
  printf '%-10s %8sx %12sx %11sx %13s %10s %9s\n' "$size" "$render_x" \
    "$(ratio "$seconds" "$spectrum_s")" "${limit}" "$(ratio "$render_x" "$limit")" \
    "$limit_bitrate" "${psnr} dB"
done

for ext in m4a wav flac mp3; do
  audio_s=$(wall taskset -c "$cpus" "$app" render "$song" -o "$work/sound.$ext" -y --audio-only)
  printf 'audio-only .%-5s %sx real time\n' "$ext" "$(ratio "$seconds" "$audio_s")"
done
