/*
 * Both ends of the script commands: words from the command line become a JSON request, and
 * handlers on a control session turn such a request into player actions and a JSON answer.
 * Transport and volume go through RemotePlayer, `add` and `record` act on Script directly, and
 * `status` reads both. Each handler checks its input first and throws ControlError before it
 * changes anything, so a refused command leaves the player as it was.
 */
#include "desktop/ScriptCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "desktop/RemotePlayer.h"
#include "import/FolderScan.h"
#include "import/SongHandOver.h"
#include "platform/control/ControlSession.h"
#include "player/Script.h"

namespace orbitone {

namespace {

// The result points into `request`, so it is good only while the request lives. A field that is
// present but null passes here; its type is for the caller to check.
const Json& requiredField(const Json& request, const char* name, const char* cmd) {
  auto it = request.find(name);
  if (it == request.end()) throw ControlError(std::string(cmd) + " needs \"" + name + "\"");
  return *it;
}

double numberField(const Json& request, const char* name, const char* cmd) {
  const Json& value = requiredField(request, name, cmd);
  if (!value.is_number()) throw ControlError(std::string(cmd) + ": \"" + name + "\" is a number");
  const double number = value.get<double>();
  // NaN compares false with both ends of a range, so the bounds checks in seek and volume would
  // let it through.
  if (!std::isfinite(number))
    throw ControlError(std::string(cmd) + ": \"" + name + "\" is a finite number");
  return number;
}

// What is being recorded: "video", "sound", or empty.
std::string runningRecording(const Script& script) {
  // Video is asked first, so if both flows record at once, `record stop` ends the video.
  if (script.videoFlow().recording()) return "video";
  if (script.soundFlow().recording()) return "sound";
  return "";
}

Json status(const RemotePlayer& player, const Script& script) {
  const RemoteTrack track = player.track();
  // An empty Json is null, so a script reads an unknown title, artist or album as null and not as
  // empty text. Position and volume are rounded to three decimals: 12.34567 is sent as 12.346.
  Json answer = {{"title", track.title.empty() ? Json() : Json(track.title)},
                 {"artist", track.artist.empty() ? Json() : Json(track.artist)},
                 {"album", track.album.empty() ? Json() : Json(track.album)},
                 {"position", std::round(player.positionSeconds() * 1000.0) / 1000.0},
                 {"length", track.lengthSeconds},
                 {"playing", player.status() == RemoteStatus::Playing},
                 {"volume", std::round(player.volume() * 1000.0) / 1000.0},
                 {"index", script._currentIndex},
                 {"songs", script._currentPlayList.TotalSongs()}};
  const std::string recording = runningRecording(script);
  answer["recording"] = recording.empty() ? Json() : Json(recording);
  // Unlike the fields above, "file" is left out altogether when no song is current or the list
  // gives none for the index.
  if (script._currentIndex >= 0)
    if (SongRef song = script._currentPlayList.GetSong(script._currentIndex))
      answer["file"] = song->GetSavePath();
  return answer;
}

// Every path must exist, or nothing is added: a script's typo should not half-change the list.
Json add(Script& script, const Json& request) {
  const Json& paths = requiredField(request, "paths", "add");
  if (!paths.is_array() || paths.empty())
    throw ControlError("add: \"paths\" is a list of files or folders");
  std::vector<std::string> chosen;
  for (const Json& path : paths) {
    if (!path.is_string() || path.get<std::string>().empty())
      throw ControlError("add: every path is a non-empty string");
    chosen.push_back(path.get<std::string>());
  }
  std::error_code ec;
  // With an error code `exists` answers false instead of throwing, so a path that cannot be
  // examined is also reported as missing. The scan waits until the whole list has passed.
  for (const std::string& path : chosen)
    if (!std::filesystem::exists(path, ec)) throw ControlError("add: no such file: " + path);
  const ScanResult found = scanChosenPaths(chosen, ScanRules{});
  if (found.songs.empty()) throw ControlError("add: no audio file in " + chosen.front());
  // The list is counted before and after the handover, so "added" is what it really gained: 10
  // songs before and 13 after give 3. "found" is what the scan returned, and the two can differ.
  const std::size_t before = static_cast<std::size_t>(script._currentPlayList.TotalSongs());
  handSongsOver(script, found, true);
  const std::size_t added = static_cast<std::size_t>(script._currentPlayList.TotalSongs()) - before;
  // Nothing is saved when the list did not grow.
  if (added > 0) savePlaylistReported(script);
  return {{"added", added}, {"found", found.songs.size()}};
}

Json record(Script& script, const Json& request) {
  const Json& what = requiredField(request, "what", "record");
  // A value that is not text becomes empty, which matches no kind and ends in the refusal below.
  const std::string kind = what.is_string() ? what.get<std::string>() : "";
  const std::string running = runningRecording(script);
  // Stop comes first because it needs a running recording, while the two starts need that there is
  // none. `running` was read before the stop, so the answer can still name what ended.
  if (kind == "stop") {
    if (running.empty()) throw ControlError("record stop: nothing is being recorded");
    if (running == "video")
      script.StopVideoRecord();
    else
      script.FinishRecording();
    return {{"stopped", running}};
  }
  if (kind != "video" && kind != "sound") throw ControlError("record takes video, sound or stop");
  // One recording at a time, whatever its kind: asking for sound while video runs is refused too,
  // and the running one goes on.
  if (!running.empty())
    throw ControlError("record " + kind + ": a " + running + " recording runs; record stop first");
  if (kind == "video")
    script.StartVideoRecord();
  else
    script.StartAudioRecord();
  return {{"recording", kind}};
}

}  // namespace

const std::vector<std::string>& scriptCommandNames() {
  // A new command needs its name here, a handler in installScriptCommands and a case in
  // scriptCommandRequest, whose last error message also spells out the list.
  static const std::vector<std::string> names = {"play",   "pause", "next",   "previous", "seek",
                                                 "volume", "add",   "status", "record"};
  return names;
}

void installScriptCommands(ControlSession& session, RemotePlayer& player, Script& script) {
  // The handlers stay with the session after this call returns. They copy these plain pointers,
  // which do not keep the player or the script alive.
  RemotePlayer* p = &player;
  Script* s = &script;
  session.setCommandHandler("play", [p](const Json&) {
    p->play();
    return Json();
  });
  session.setCommandHandler("pause", [p](const Json&) {
    p->pause();
    return Json();
  });
  session.setCommandHandler("next", [p](const Json&) {
    p->next();
    return Json();
  });
  session.setCommandHandler("previous", [p](const Json&) {
    p->previous();
    return Json();
  });
  session.setCommandHandler("seek", [p](const Json& request) {
    const double seconds = numberField(request, "seconds", "seek");
    if (seconds < 0) throw ControlError("seek: \"seconds\" is 0 or more");
    // The length is 0 both with no current song and while the song's length is still unknown;
    // either way there is no end to limit the seek by.
    const double length = p->track().lengthSeconds;
    if (length <= 0) throw ControlError("seek: no song is loaded");
    // A seek past the end lands on the end: 500 in a song of 180 seconds goes to 180.
    p->seekTo(std::min(seconds, length));
    // The position is read back from the player, not echoed from the request; volume answers the
    // same way.
    return Json{{"position", std::round(p->positionSeconds() * 1000.0) / 1000.0}};
  });
  session.setCommandHandler("volume", [p](const Json& request) {
    const double value = numberField(request, "value", "volume");
    if (value < 0 || value > 1) throw ControlError("volume: \"value\" is from 0 to 1");
    p->setVolume(value);
    return Json{{"volume", std::round(p->volume() * 1000.0) / 1000.0}};
  });
  session.setCommandHandler("add", [s](const Json& request) { return add(*s, request); });
  session.setCommandHandler("status", [p, s](const Json&) { return status(*p, *s); });
  session.setCommandHandler("record", [s](const Json& request) { return record(*s, request); });
}

// Only the form of the words is checked here, and ranges are left to the handlers: `volume 3`
// makes a valid request that the volume handler then refuses.
Json scriptCommandRequest(const std::vector<std::string>& words) {
  if (words.empty()) throw ControlError("--remote needs a command: play, pause, next, ...");
  const std::string& cmd = words.front();
  const std::size_t given = words.size() - 1;
  auto expect = [&](std::size_t count, const char* usage) {
    if (given != count) throw ControlError(std::string("usage: --remote ") + usage);
  };
  auto number = [&](const std::string& text, const char* usage) {
    char* end = nullptr;
    // The whole word must be a number: for "30s" the parse stops at the s, and "inf" parses but is
    // not finite. Empty text needs its own test, because there the parse stops at the closing zero
    // just as it does after a good number.
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value))
      throw ControlError(std::string("usage: --remote ") + usage);
    return value;
  };
  if (cmd == "play" || cmd == "pause" || cmd == "next" || cmd == "previous" || cmd == "status") {
    expect(0, (cmd + " (no arguments)").c_str());
    return {{"cmd", cmd}};
  }
  if (cmd == "seek") {
    // The count must be checked before words[1] is read, here and in the cases below.
    expect(1, "seek SECONDS");
    return {{"cmd", cmd}, {"seconds", number(words[1], "seek SECONDS")}};
  }
  if (cmd == "volume") {
    expect(1, "volume 0..1");
    return {{"cmd", cmd}, {"value", number(words[1], "volume 0..1")}};
  }
  if (cmd == "record") {
    expect(1, "record video|sound|stop");
    return {{"cmd", cmd}, {"what", words[1]}};
  }
  if (cmd == "add") {
    if (given == 0) throw ControlError("usage: --remote add PATH...");
    Json paths = Json::array();
    // Word 0 is the command itself, so paths start at 1. Normalizing works on the text alone:
    // "../a.mp3" given in /home/music becomes "/home/a.mp3", and whether it exists is checked by
    // the `add` handler.
    for (std::size_t i = 1; i < words.size(); ++i)
      paths.push_back(std::filesystem::absolute(words[i]).lexically_normal().string());
    return {{"cmd", cmd}, {"paths", paths}};
  }
  throw ControlError("--remote: unknown command " + cmd +
                     " (play, pause, next, previous, seek, volume, add, status, record)");
}

}  // namespace orbitone
