#!/usr/bin/env bash
# The running window as the desktop meets it, on a session bus and X server of the test's own:
# media-player calls through gdbus, a script through the control socket, and a second start
# with a file that hands it to the running player instead of opening another window.
#   dbus-run-session -- desktop_session_check.sh ORBITONE_EXE
set -euo pipefail
exe=$1
scratch=$(mktemp -d /tmp/orbitone-desk-XXXXXX)
app=""
cleanup() {
  # The player runs in a process group of its own, with the X server started for it.
  [[ -n $app ]] && kill -- "-$app" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "desktop check: $*" >&2
  echo "--- the app's log:" >&2
  cat "$scratch/log" >&2 || true
  exit 1
}

ffmpeg -loglevel error -f lavfi -i sine=frequency=440:duration=30 -ac 2 \
  -metadata title="Tone One" -metadata artist="The Sines" -metadata album="Test Card" \
  "$scratch/tone one.mp3"
ffmpeg -loglevel error -f lavfi -i sine=frequency=660:duration=30 -ac 2 "$scratch/second.mp3"

export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
# A runtime folder of the test's own: the window listens there by default, where --remote looks.
export XDG_RUNTIME_DIR=$scratch/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
setsid "$(dirname "$0")/../support/with_x_server.sh" 1280x720x24 "$exe" --data-dir "$scratch/data" \
  "$scratch/tone one.mp3" 2>"$scratch/log" &
app=$!

dest=(--session --dest org.mpris.MediaPlayer2.orbitone --object-path /org/mpris/MediaPlayer2)
prop() {
  gdbus call "${dest[@]}" --method org.freedesktop.DBus.Properties.Get \
    org.mpris.MediaPlayer2.Player "$1" 2>/dev/null || true
}
player() { gdbus call "${dest[@]}" --method "org.mpris.MediaPlayer2.Player.$1" "${@:2}" >/dev/null; }
# Waits up to 30 s for a property to read as the pattern.
await() {
  for _ in $(seq 300); do
    [[ $(prop "$1") == *"$2"* ]] && return 0
    sleep 0.1
  done
  fail "$1 never read $2 (last: $(prop "$1"))"
}
control() { printf '%s\n' "$1" | socat -t 5 - "UNIX-CONNECT:$XDG_RUNTIME_DIR/orbitone.sock"; }

await PlaybackStatus "'Playing'"
await Metadata "'xesam:title': <'Tone One'>"
meta=$(prop Metadata)
[[ $meta == *"'xesam:artist': <['The Sines']>"* ]] || fail "metadata has no artist: $meta"
[[ $meta == *"'xesam:album': <'Test Card'>"* ]] || fail "metadata has no album: $meta"
[[ $meta == *"tone%20one.mp3"* ]] || fail "metadata has no file address: $meta"
[[ $meta == *"mpris:length"* ]] || fail "metadata has no length: $meta"

player PlayPause
await PlaybackStatus "'Paused'"
[[ $(control '{"cmd":"get","target":"Script","field":"_pause"}') == *'"value":true'* ]] ||
  fail "the control socket does not see the pause"
control '{"cmd":"call","target":"Script","op":"Pause"}' >/dev/null
await PlaybackStatus "'Playing'"

player SetPosition "$(prop Metadata | grep -o "/org/orbitone/track/[0-9a-f_]*" | head -1)" 12000000
await Position "int64 1"  # 12 s and on

gdbus call "${dest[@]}" --method org.freedesktop.DBus.Properties.Set \
  org.mpris.MediaPlayer2.Player Volume "<0.25>" >/dev/null
[[ $(control '{"cmd":"get","target":"/Audio Source","field":"volume"}' 2>/dev/null) == *0.25* ]] ||
  [[ $(prop Volume) == *0.25* ]] || fail "the volume did not change"

# A second start with a file hands it over and ends at once (it needs no display for that).
out=$(env -u DISPLAY "$exe" --data-dir "$scratch/data" "$scratch/second.mp3" 2>&1 </dev/null) || fail "second start failed: $out"
[[ $out == *"handed 1 file(s) to the running player"* ]] || fail "second start said: $out"
await Metadata "'xesam:title': <'second.mp3'>"
grep -qx "$scratch/second.mp3" "$scratch/data/PlayLists/Music_playlist.playlist" ||
  fail "the handed file was not saved in the playlist"

# Handing over files of which some are refused says which and why; with none taken it fails.
echo "not a song" >"$scratch/notes.txt"
out=$(env -u DISPLAY "$exe" --data-dir "$scratch/data" "$scratch/second.mp3" "$scratch/notes.txt" \
  "$scratch/gone.mp3" 2>&1 </dev/null) || fail "a partly refused hand-over failed: $out"
[[ $out == *"handed 1 file(s) to the running player; 2 refused:"* &&
  $out == *"notes.txt is not an audio file"* && $out == *"gone.mp3 does not exist"* ]] ||
  fail "a partly refused hand-over said: $out"
out=$(env -u DISPLAY "$exe" --data-dir "$scratch/data" "$scratch/notes.txt" "$scratch/gone.mp3" \
  2>&1 </dev/null) && fail "a hand-over of nothing usable succeeded: $out"
[[ $out == *"nothing was handed to the running player"* ]] ||
  fail "a hand-over of nothing usable said: $out"

# A script's commands reach the running window through --remote, on its default socket.
remote() { "$exe" --remote "$@"; }
status=$(remote status) || fail "--remote status failed"
[[ $status == *'"title":"second.mp3"'* && $status == *'"playing":true'* ]] ||
  fail "--remote status said: $status"
remote pause || fail "--remote pause failed"
await PlaybackStatus "'Paused'"
refused=$(remote add "$scratch/missing.mp3" 2>&1) && fail "--remote added a missing file"
[[ $refused == *"no such file"* ]] || fail "--remote add of a missing file said: $refused"

# A client that observes hears the window's next song start on its own connection.
mkfifo "$scratch/feed"
socat - "UNIX-CONNECT:$XDG_RUNTIME_DIR/orbitone.sock" <"$scratch/feed" >"$scratch/events" 2>/dev/null &
watcher=$!
exec {feed}>"$scratch/feed"  # held open: the watcher stays connected until it is closed
printf '%s\n' '{"cmd":"observe","event":"song started","id":"w"}' >&"$feed"
for _ in $(seq 100); do grep -q '"ok":true' "$scratch/events" 2>/dev/null && break; sleep 0.1; done
remote next || fail "--remote next failed"
for _ in $(seq 100); do grep -q '"event":"song started"' "$scratch/events" && break; sleep 0.1; done
grep -q '"event":"song started".*"id":"w"' "$scratch/events" ||
  fail "no song started event came: $(cat "$scratch/events")"
exec {feed}>&-
kill "$watcher" 2>/dev/null || true

# What any process on the bus may hand over must not take the whole file system in, kill the
# player or leave its quit waiting on a pipe.
gdbus call "${dest[@]}" --method org.mpris.MediaPlayer2.Player.OpenUri "file:///" >/dev/null 2>&1 &&
  fail "OpenUri of the root folder was taken"
mkfifo "$scratch/stream.mp3"
gdbus call "${dest[@]}" --method org.mpris.MediaPlayer2.Player.OpenUri "file://$scratch/stream.mp3" \
  >/dev/null 2>&1 || true
long="$scratch/$(printf 'x%.0s' $(seq 300)).mp3"
gdbus call "${dest[@]}" --method org.mpris.MediaPlayer2.Player.OpenUri "file://$long" \
  >/dev/null 2>&1 || true
out=$(env -u DISPLAY "$exe" --data-dir "$scratch/data" "$long" 2>&1 </dev/null) &&
  fail "a name too long was taken: $out"
[[ $out == *"did not take them"* || $out == *"nothing was handed"* ]] ||
  fail "a second start with a name too long said: $out"
kill -0 "$app" 2>/dev/null || fail "the player ended on what was handed to it"
grep -q "stream.mp3 is not a file (a pipe, device or socket)" "$scratch/log" ||
  fail "the pipe was not refused in words"
grep -qx "$scratch/stream.mp3" "$scratch/data/PlayLists/Music_playlist.playlist" &&
  fail "the pipe was saved in the playlist"

gdbus call "${dest[@]}" --method org.mpris.MediaPlayer2.Quit >/dev/null
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "Quit did not end the player"
wait "$app" || fail "the player ended with an error"
app=""
echo "desktop check: ok"
