#!/usr/bin/env bash
# The window as a user's hands meet it, under an X server of the test's own: files dragged over
# it (the drag messages a file manager sends), the clean view's bar coming back with the mouse,
# swipes and sideways scrolls turning the tabs, the transport usable in a recording window, the
# recording buttons usable only while they can act, and one player sounding at a time.
#   window_input_check.sh ORBITONE_EXE XDND_SEND_EXE
# The X server is started here with -displayfd, which takes the first free display number
# atomically: display numbers picked by probing (xvfb-run -a) race when two runs start at once.
set -euo pipefail
exe=$1
send=$2
command -v xdotool >/dev/null || { echo "window check: xdotool is not installed"; exit 77; }
command -v Xvfb >/dev/null || { echo "window check: Xvfb is not installed"; exit 77; }
scratch=$(mktemp -d /tmp/orbitone-input-XXXXXX)
app=""
server=""
cleanup() {
  [[ -n $app ]] && kill "$app" 2>/dev/null || true
  [[ -n $server ]] && kill "$server" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
server=$!
for _ in $(seq 200); do [[ -s $scratch/display ]] && break; sleep 0.05; done
[[ -s $scratch/display ]] || { echo "window check: Xvfb did not start"; cat "$scratch/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$scratch/display")"
unset WAYLAND_DISPLAY XAUTHORITY
fail() {
  echo "window check: $*" >&2
  echo "--- the app's log:" >&2
  cat "$scratch/log" >&2 || true
  exit 1
}

ffmpeg -loglevel error -f lavfi -i sine=frequency=440:duration=60 -ac 2 "$scratch/tone.mp3"
env -u DBUS_SESSION_BUS_ADDRESS SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ORBITONE_LOG=info \
  "$exe" --data-dir "$scratch/data" --control-socket "$scratch/control.sock" "$scratch/tone.mp3" \
  2>"$scratch/log" &
app=$!

control() { printf '%s\n' "$1" | socat -t 5 - "UNIX-CONNECT:$scratch/control.sock" 2>/dev/null || true; }
field() { control "{\"cmd\":\"get\",\"target\":\"$1\",\"field\":\"$2\"}"; }
# Waits up to 20 s for a field to read as the JSON value.
await() {
  for _ in $(seq 200); do
    [[ $(field "$1" "$2") == *"\"value\":$3"* ]] && return 0
    sleep 0.1
  done
  fail "$1.$2 never read $3 (last: $(field "$1" "$2"))"
}

for _ in $(seq 200); do grep -q "Now playing" "$scratch/log" 2>/dev/null && break; sleep 0.1; done
window=""
for _ in $(seq 100); do
  window=$(xdotool search --pid "$app" --name '^Orbitone$' 2>>"$scratch/xdotool.log" | head -1 || true)
  [[ -n $window ]] && break
  sleep 0.1
done
if [[ -z $window ]]; then
  kill -0 "$app" 2>/dev/null && state="running" || state="gone"
  names=$(for w in $(xdotool search --name '.' 2>>"$scratch/xdotool.log"); do xdotool getwindowname "$w" 2>/dev/null; done | sort -u | tr '\n' '|')
  echo "--- windows of the player: $(xdotool search --pid "$app" 2>&1 | tr '\n' ' ')" >&2
  echo "--- every window: $(xdotool search --onlyvisible --class '.' 2>&1 | wc -l) visible" >&2
  echo "--- xdotool said:" >&2; tail -5 "$scratch/xdotool.log" >&2 || true
  kill -0 "$server" 2>/dev/null && echo "--- the X server is running" >&2 || echo "--- the X server is gone" >&2
  echo "--- the X server said:" >&2; tail -5 "$scratch/xvfb.log" >&2 || true
  fail "no window named Orbitone on $DISPLAY (the player is $state; windows: $names)"
fi

# Files dragged over the window show the drop target until the drag leaves or drops, or the
# window sees its own pointer again.
await Window dragReported true
await Window dropTarget false
"$send" "$window" enter
"$send" "$window" position 300 300
await Window dropTarget true
"$send" "$window" leave
await Window dropTarget false
"$send" "$window" enter
await Window dropTarget true
"$send" "$window" drop
await Window dropTarget false
"$send" "$window" enter
await Window dropTarget true
xdotool mousemove 640 300
await Window dropTarget false

# The clean view: the bar comes back with the mouse, alone, and goes again when it is left.
control '{"cmd":"call","target":"HideCanvas","op":"ToggleCanvas"}' >/dev/null
await Shell chromeShown false
await Window barShown false
xdotool mousemove 700 320
await Window barShown true
await Shell chromeShown false
await Window barShown false
# The bar on its own leads with the eye, which brings the panels back.
xdotool mousemove 700 330
await Window barShown true
xdotool mousemove 34 684
sleep 0.3  # the pointer rests on the eye before it clicks, as a hand does
xdotool click 1
await Shell chromeShown true

# A drag on the playlist page's empty space to the left shows the next tab; a scroll right
# then the one after, and a scroll left goes back.
await Shell currentTab '"playList"'
xdotool mousemove 250 520 mousedown 1
for x in 230 200 170 140 110; do xdotool mousemove "$x" 520; sleep 0.05; done
xdotool mouseup 1
await Shell currentTab '"spectrum"'
xdotool mousemove 800 300 click 7
await Shell currentTab '"manualHandler"'
sleep 0.5  # a scroll within the same gesture moves no further
xdotool click 6
await Shell currentTab '"spectrum"'

# In a recording window the transport is the user's; only the way into the other window is
# closed.
[[ $(control '{"cmd":"press","path":"/Canvas/RecordChoice/RecordVideo"}') == *'"result":true'* ]] ||
  fail "the video recording window did not open"
sleep 0.3
[[ $(control '{"cmd":"press","path":"/Canvas/Player/Play"}') == *'"result":true'* ]] ||
  fail "play/pause is not usable in the recording window"
await Script _pause true
[[ $(control '{"cmd":"press","path":"/Canvas/Player/Next"}') == *'"result":true'* ]] ||
  fail "next is not usable in the recording window"
[[ $(control '{"cmd":"press","path":"/Canvas/RecordChoice/RecordSound"}') == *'"result":false'* ]] ||
  fail "the sound recording window opened over the video one"

# M mutes the song player and brings its volume back.
volume() { control '{"cmd":"status"}' | grep -o '"volume":[0-9.]*' | head -1 | sed 's/\.0*$//'; }
xdotool mousemove 800 300 key m
for _ in $(seq 50); do [[ $(volume) == '"volume":0' ]] && break; sleep 0.1; done
[[ $(volume) == '"volume":0' ]] || fail "M did not mute (status: $(control '{"cmd":"status"}'))"
xdotool key m
for _ in $(seq 50); do [[ $(volume) == '"volume":1' ]] && break; sleep 0.1; done
[[ $(volume) == '"volume":1' ]] || fail "M did not unmute (status: $(control '{"cmd":"status"}'))"

# Stop and cancel are usable only while a recording runs.
await Window videoStopUsable false
[[ $(control '{"cmd":"press","path":"/Canvas/RecordWindows/Video/Start"}') == *'"result":true'* ]] ||
  fail "the video recording did not start"
await Window videoStopUsable true
[[ $(control '{"cmd":"press","path":"/Canvas/RecordWindows/Video/Cancel"}') == *'"result":true'* ]] ||
  fail "the video recording could not be cancelled"
await Window videoStopUsable false
await Window soundStopUsable false

# The two players never sound together in the window: starting one pauses the other.
[[ $(field Window songsSounding) == *'"value":true'* ]] ||
  control '{"cmd":"press","path":"/Canvas/Player/Play"}' >/dev/null
await Window songsSounding true
control "{\"cmd\":\"call\",\"target\":\"MusicManager\",\"op\":\"QueueFile\",\"args\":[\"$scratch/tone.mp3\"]}" >/dev/null
for _ in $(seq 100); do
  control '{"cmd":"call","target":"MusicManager","op":"PlayIndex","args":[0]}' >/dev/null
  control '{"cmd":"call","target":"MusicManager","op":"ResumeMusic"}' >/dev/null
  [[ $(field Window queueSounding) == *'"value":true'* ]] && break
  sleep 0.2
done
await Window queueSounding true
await Window songsSounding false
[[ $(control '{"cmd":"press","path":"/Canvas/Player/Play"}') == *'"result":true'* ]] ||
  fail "play/pause of the song did not answer"
await Window songsSounding true
await Window queueSounding false

kill "$app"
wait "$app" || true
app=""
echo "window check: ok"
