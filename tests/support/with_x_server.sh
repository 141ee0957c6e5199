#!/usr/bin/env bash
# Runs a command on an X server of its own and ends the server after it:
#   with_x_server.sh WIDTHxHEIGHTxDEPTH COMMAND [ARG...]
# The server takes its display with -displayfd: it claims the first free number itself, at
# once. A number picked by probing (xvfb-run -a) races when two runs start together, and the
# loser meets the other run's server ("server already running") or none at all.
set -uo pipefail
screen=$1
shift
command -v Xvfb >/dev/null || { echo "with_x_server: Xvfb is not installed" >&2; exit 77; }
scratch=$(mktemp -d /tmp/orbitone-x-XXXXXX)
server=""
command_pid=""
cleanup() {
  [[ -n $command_pid ]] && kill "$command_pid" 2>/dev/null
  [[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
server=$!
for _ in $(seq 400); do
  [[ -s $scratch/display ]] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [[ ! -s $scratch/display ]]; then
  echo "with_x_server: Xvfb did not start:" >&2
  cat "$scratch/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -1 "$scratch/display")"
unset WAYLAND_DISPLAY XAUTHORITY

"$@" &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=""
exit "$status"
