#!/usr/bin/env bash
# Two windows started at the same moment on one data folder: exactly one runs, the other hands
# its file to it, and the saved playlist keeps both files. Each start has an X server of its
# own (taken with -displayfd, which cannot race), and both share the test's session bus.
#   dbus-run-session -- single_start_check.sh ORBITONE_EXE
set -euo pipefail
exe=$1
command -v Xvfb >/dev/null || { echo "single start check: Xvfb is not installed"; exit 77; }
scratch=$(mktemp -d /tmp/orbitone-single-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "single start check: $*" >&2
  for log in "$scratch"/*.log; do echo "--- $log:" >&2; cat "$log" >&2; done
  exit 1
}

server() {
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$scratch/display$1" \
    2>"$scratch/xvfb$1.log" &
  pids+=($!)
  for _ in $(seq 200); do [[ -s $scratch/display$1 ]] && break; sleep 0.05; done
  [[ -s $scratch/display$1 ]] || fail "Xvfb $1 did not start"
}
server a
server b
ffmpeg -loglevel error -f lavfi -i sine=frequency=440:duration=20 -ac 2 "$scratch/one.mp3"
ffmpeg -loglevel error -f lavfi -i sine=frequency=660:duration=20 -ac 2 "$scratch/two.mp3"

export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
unset WAYLAND_DISPLAY XAUTHORITY
start() {
  DISPLAY=":$(head -1 "$scratch/display$1")" "$exe" --data-dir "$scratch/data" "$scratch/$2" \
    >"$scratch/$1.out" 2>"$scratch/$1.log" &
}
start a one.mp3
a=$!
start b two.mp3
b=$!
pids+=("$a" "$b")

# The one that hands over ends within the wait for the other to come up on the bus.
ended=""
for _ in $(seq 400); do
  if ! kill -0 "$a" 2>/dev/null; then ended=a; break; fi
  if ! kill -0 "$b" 2>/dev/null; then ended=b; break; fi
  sleep 0.1
done
[[ -n $ended ]] || fail "both starts are still running"
if [[ $ended == a ]]; then wait "$a" || fail "the start that handed over failed"; running=$b
else wait "$b" || fail "the start that handed over failed"; running=$a; fi
grep -q "handed 1 file(s) to the running player" "$scratch/$ended.out" ||
  fail "the start that ended said: $(cat "$scratch/$ended.out")"
sleep 1
kill -0 "$running" 2>/dev/null || fail "the running player ended"

playlist="$scratch/data/PlayLists/Music_playlist.playlist"
for _ in $(seq 200); do
  grep -qx "$scratch/one.mp3" "$playlist" 2>/dev/null &&
    grep -qx "$scratch/two.mp3" "$playlist" 2>/dev/null && break
  sleep 0.1
done
grep -qx "$scratch/one.mp3" "$playlist" || fail "one.mp3 is not in the saved playlist"
grep -qx "$scratch/two.mp3" "$playlist" || fail "two.mp3 is not in the saved playlist"

gdbus call --session --dest org.mpris.MediaPlayer2.orbitone --object-path /org/mpris/MediaPlayer2 \
  --method org.mpris.MediaPlayer2.Quit >/dev/null
for _ in $(seq 100); do kill -0 "$running" 2>/dev/null || break; sleep 0.1; done
kill -0 "$running" 2>/dev/null && fail "Quit did not end the player"
wait "$running" || fail "the player ended with an error"
echo "single start check: ok"
