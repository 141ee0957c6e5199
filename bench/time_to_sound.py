#!/usr/bin/env python3
"""Time to sound: the app headless through its control interface is asked to play SONG and
stepped until its player's source holds the song and plays; prints the wall time from the ask
to the sound, then how long the exact length took to replace the container's. Make a long
song first, e.g. for 3 hours:

  ffmpeg -f lavfi -i sine=frequency=440:duration=10800 -ac 2 -b:a 128k long.mp3
  bench/time_to_sound.py build/src/app/orbitone long.mp3
"""
import json
import subprocess
import sys
import tempfile
import time


def main():
    app, song = sys.argv[1], sys.argv[2]
    data_dir = tempfile.mkdtemp(prefix="orbitone-sound-")
    proc = subprocess.Popen([app, "--headless", "--control", "-", "--data-dir", data_dir],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(request):
        proc.stdin.write(json.dumps(request) + "\n")
        proc.stdin.flush()
        return json.loads(proc.stdout.readline())

    def field(target, name):
        return ask({"cmd": "get", "target": target, "field": name}).get("value")

    name = song.rsplit("/", 1)[-1]
    ask({"cmd": "call", "target": "Script", "op": "ClearAllSongs"})
    ask({"cmd": "call", "target": "Script", "op": "AddSong", "args": [song]})
    asked = time.monotonic()
    ask({"cmd": "call", "target": "Script", "op": "PlaySong", "args": [{"song": 0}]})
    while not (field("AudioSource:Speaker", "clip") == name and
               field("AudioSource:Speaker", "isPlaying")):
        ask({"cmd": "step", "frames": 1})
    sounding = time.monotonic()
    print("time to sound: %.2f s" % (sounding - asked))
    first = ask({"cmd": "get", "path": "/Canvas/Player/Progress"})["value"]["components"]
    start_max = next(c for c in first if c.get("type") == "Slider")["max"]
    while True:
        slider = next(c for c in ask({"cmd": "get", "path": "/Canvas/Player/Progress"})
                      ["value"]["components"] if c.get("type") == "Slider")
        if slider["max"] != start_max or time.monotonic() - sounding > 60:
            break
        ask({"cmd": "step", "frames": 1})
        time.sleep(0.01)
    print("length at the start %.2f s, exact %.2f s, known %.2f s after the sound" %
          (start_max, slider["max"], time.monotonic() - sounding))
    ask({"cmd": "quit"})
    proc.wait()


if __name__ == "__main__":
    main()
