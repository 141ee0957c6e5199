/*
 * Turns player activity into events published to control clients. Song start and end arrive
 * through handlers the constructor registers on the main player, while finished recordings are
 * found by polling: check() compares the path fields of both players with the copies kept from the
 * previous call. Those copies start from the values at construction, so a path already set by then
 * is not announced.
 */
#include "screen/PlayerEvents.h"

#include <optional>

#include "import/TagLibrary.h"
#include "platform/audio/AudioTags.h"
#include "platform/control/ControlObservers.h"
#include "player/Script.h"
#include "queue/MusicManager.h"
#include "screen/Screen.h"

namespace orbitone {

namespace {

Json songFields(const Script& script, const SongRef& song) {
  Json fields = {{"file", song->GetSavePath()},
                 {"title", song->GetName()},
                 {"artist", nullptr},
                 {"album", nullptr},
                 {"index", script._currentPlayList.Find(song)}};
  // The list reads tags on a thread of its own; a song played at once may not have them yet.
  std::optional<AudioTags> read;
  TagLibrary* library = script.links.tags.get();
  const AudioTags* tags = library ? library->find(song->GetSavePath()) : nullptr;
  // The optional is declared outside this branch because tags may point into it until the fields
  // are filled. If this read fails too, title stays the song's name, and artist and album stay
  // null.
  if (!tags && (read = readAudioTags(song->GetSavePath()))) tags = &*read;
  if (tags) {
    if (!tags->title.empty()) fields["title"] = tags->title;
    if (!tags->artist.empty()) fields["artist"] = tags->artist;
    if (!tags->album.empty()) fields["album"] = tags->album;
  }
  return fields;
}

}  // namespace

// The file each recording path held last frame: a new one is a recording that finished.
struct PlayerEvents::Recordings {
  std::string video;
  std::string sound;
  std::string queueVideo;
  std::string queueSound;
};

const std::vector<std::string>& PlayerEvents::names() {
  static const std::vector<std::string> events = {"song started", "song ended",
                                                  "recording finished"};
  return events;
}

PlayerEvents::PlayerEvents(ScreenParts& parts, ControlObservers& observers)
    : parts_(parts), observers_(observers), seen_(std::make_unique<Recordings>()) {
  if (Script* script = parts_.script) {
    seen_->video = script->VideoPath;
    seen_->sound = script->AudioPath;
    const std::weak_ptr<bool> alive = alive_;
    script->onSongStarted([this, alive, script](const SongRef& song) {
      // The expiry test must come first: once this object is gone, observers_ can't be touched.
      // Asking observes() before building the fields spares a possible tag read from disk when no
      // client wants the event.
      if (!alive.expired() && song && observers_.observes("song started"))
        observers_.publish("song started", songFields(*script, song));
    });
    script->onSongEnded([this, alive, script](const SongRef& song) {
      if (!alive.expired() && song && observers_.observes("song ended"))
        observers_.publish("song ended", songFields(*script, song));
    });
  }
  if (MusicManager* queue = parts_.queue) {
    seen_->queueVideo = queue->VideoPath;
    seen_->queueSound = queue->AudioPath;
  }
}

// Defined here because unique_ptr needs the complete Recordings type to delete it.
PlayerEvents::~PlayerEvents() = default;

void PlayerEvents::check() {
  auto compare = [this](std::string& seen, const std::string& now, const char* kind,
                        const char* player) {
    if (now == seen) return;
    // Stored even when empty, so "a.mp4", "", "a.mp4" over three checks publishes twice, while an
    // unchanged path publishes nothing.
    seen = now;
    if (!now.empty())
      observers_.publish("recording finished", {{"file", now}, {"kind", kind}, {"player", player}});
  };
  if (Script* script = parts_.script) {
    compare(seen_->video, script->VideoPath, "video", "main");
    compare(seen_->sound, script->AudioPath, "sound", "main");
  }
  if (MusicManager* queue = parts_.queue) {
    compare(seen_->queueVideo, queue->VideoPath, "video", "queue");
    compare(seen_->queueSound, queue->AudioPath, "sound", "queue");
  }
}

}  // namespace orbitone
