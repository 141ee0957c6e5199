/*
 * Decides from a file's name whether it is a song or a playlist, using one table of kinds. The
 * extension lists are gathered from that table on first use and then kept, so a kind added to the
 * table reaches the name checks and the combined dialog list without other changes. A file's
 * content is read only by holdsReadableAudio.
 */
#include "import/AudioFileNames.h"

#include <algorithm>

#include "platform/audio/AudioProbe.h"
#include "platform/dialogs/BrowserSettings.h"

namespace orbitone {

namespace {

// The comparison is exact, so it relies on extensionOf giving the table's form: lower case with
// the dot. A name without an extension is never listed.
bool listed(const std::vector<std::string>& extensions, std::string_view path) {
  const std::string e = extensionOf(path);
  return !e.empty() && std::find(extensions.begin(), extensions.end(), e) != extensions.end();
}

}  // namespace

const std::vector<AudioKind>& audioKinds() {
  // Extensions are collected in the order of these rows, so moving a row also moves its extensions
  // in the lists below.
  static const std::vector<AudioKind> kKinds = {
      {"MP3", {".mp3"}, {"audio/mpeg", "audio/mp3", "audio/x-mp3", "audio/x-mpeg"}},
      {"MP2", {".mp2"}, {"audio/x-mp2"}},
      {"FLAC", {".flac"}, {"audio/flac", "audio/x-flac"}},
      {"Ogg", {".ogg", ".oga"}, {"audio/ogg", "audio/x-vorbis+ogg", "audio/vorbis"}},
      {"Opus", {".opus"}, {"audio/opus", "audio/x-opus+ogg"}},
      {"AAC and MP4 audio",
       {".m4a", ".m4b", ".aac"},
       {"audio/mp4", "audio/x-m4a", "audio/x-m4b", "audio/aac", "audio/x-aac"}},
      {"WAV", {".wav"}, {"audio/wav", "audio/x-wav", "audio/vnd.wave"}},
      {"AIFF", {".aiff", ".aif", ".aifc"}, {"audio/aiff", "audio/x-aiff"}},
      {"WMA", {".wma"}, {"audio/x-ms-wma"}},
      {"Matroska audio", {".mka"}, {"audio/x-matroska"}},
      {"WebM audio", {".webm"}, {"audio/webm"}},
      {"WavPack", {".wv"}, {"audio/x-wavpack"}},
      {"Core Audio (CAF)", {".caf"}, {"audio/x-caf"}},
      {"AC-3", {".ac3"}, {"audio/ac3", "audio/vnd.dolby.dd-raw"}},
      {"Monkey's Audio", {".ape"}, {"audio/x-ape"}},
      {"Musepack", {".mpc"}, {"audio/x-musepack"}},
      {"True Audio", {".tta"}, {"audio/x-tta"}},
      {"Sun audio", {".au", ".snd"}, {"audio/basic"}},
  };
  return kKinds;
}

const std::vector<std::string>& audioExtensions() {
  static const std::vector<std::string> kExtensions = [] {
    std::vector<std::string> all;
    for (const AudioKind& kind : audioKinds())
      all.insert(all.end(), kind.extensions.begin(), kind.extensions.end());
    return all;
  }();
  return kExtensions;
}

const std::vector<std::string>& playlistExtensions() {
  // Kept out of audioKinds(), so "a.m3u" is a playlist name and not an audio file name.
  static const std::vector<std::string> kExtensions = {".m3u", ".m3u8", ".pls"};
  return kExtensions;
}

const std::vector<std::string>& audioAndPlaylistExtensions() {
  static const std::vector<std::string> kExtensions = [] {
    std::vector<std::string> all = audioExtensions();
    // Both ends of the range come from the same static list, which is what makes this insert
    // valid.
    all.insert(all.end(), playlistExtensions().begin(), playlistExtensions().end());
    return all;
  }();
  return kExtensions;
}

bool isAudioFileName(std::string_view path) {
  return listed(audioExtensions(), path);
}

bool isPlaylistFileName(std::string_view path) {
  return listed(playlistExtensions(), path);
}

bool holdsReadableAudio(const std::string& path) {
  // The type is passed as Unknown because the name gave no hint of it.
  return probeAudioFile(path, AudioType::Unknown).readable;
}

}  // namespace orbitone
