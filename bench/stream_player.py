#!/usr/bin/env python3
"""Drives the app headless through its control interface: plays SONG, seeks with the player's
progress slider, and optionally records a short video over the seek. Prints what the player
reported. Used by bench/stream_memory.sh under /usr/bin/time to measure memory."""
import json
import subprocess
import sys


def main():
    app, song, data_dir = sys.argv[1], sys.argv[2], sys.argv[3]
    record = len(sys.argv) > 4 and sys.argv[4] == "--record"
    proc = subprocess.Popen([app, "--headless", "--control", "-", "--data-dir", data_dir],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(request):
        proc.stdin.write(json.dumps(request) + "\n")
        proc.stdin.flush()
        answer = json.loads(proc.stdout.readline())
        if not answer.get("ok"):
            print("refused:", request, answer, file=sys.stderr)
        return answer

    def player_time():
        return ask({"cmd": "get", "target": "AudioSource:Speaker", "field": "time"}).get("value")

    name = song.rsplit("/", 1)[-1]
    ask({"cmd": "call", "target": "Script", "op": "ClearAllSongs"})
    ask({"cmd": "call", "target": "Script", "op": "AddSong", "args": [song]})
    ask({"cmd": "call", "target": "Script", "op": "PlaySong", "args": [{"song": 0}]})
    # The song is counted at load in wall time; the stepped clock waits meanwhile.
    while ask({"cmd": "get", "target": "AudioSource:Speaker", "field": "clip"}).get("value") != name:
        ask({"cmd": "step", "frames": 2})
    dt = 1.0 / 24.0
    if record:
        ask({"cmd": "call", "target": "Script", "op": "StartVideoRecord"})
    ask({"cmd": "step", "frames": 240, "dt": dt})
    print("played 10 s, at", player_time())
    length = ask({"cmd": "get", "path": "/Canvas/Player/Progress"})["value"]["components"]
    slider = next(c for c in length if c.get("type") == "Slider")
    for target in (0.75 * slider["max"], 0.25 * slider["max"], slider["max"] - 8.0):
        ask({"cmd": "slide", "path": "/Canvas/Player/Progress", "value": target})
        ask({"cmd": "step", "frames": 120, "dt": dt})
        print("sought to %.1f, 5 s later at %s" % (target, player_time()))
    if record:
        ask({"cmd": "call", "target": "Script", "op": "StopVideoRecord"})
        for _ in range(2000):
            path = ask({"cmd": "get", "target": "Script", "field": "VideoPath"}).get("value")
            if path:
                print("recorded", path)
                break
            ask({"cmd": "step", "frames": 1, "dt": dt})
    ask({"cmd": "quit"})
    proc.wait()


if __name__ == "__main__":
    main()
