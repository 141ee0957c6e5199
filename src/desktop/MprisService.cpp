/*
 * Puts the player on the desktop bus as an MPRIS media player, and lets another process find it,
 * raise it or hand it songs. start() publishes three objects whose handlers call straight into
 * RemotePlayer, then claims the bus name. After that pump() has to be called regularly: it runs
 * the connection, compares the player with the last snapshot, and announces what differs. Handlers
 * that seek and pump() share lastPosition_, which is how a jump already announced is told from a
 * new one. The static functions at the end are the calling side and need only a connection.
 */
#include "desktop/MprisService.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "platform/core/Log.h"

namespace orbitone {

namespace {

using namespace std::chrono_literals;

constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
// Tracks are named under our own path: the protocol wants an object path, not a file name.
constexpr const char* kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// The bus counts time in whole microseconds: 1.5 seconds becomes 1500000. Rounding to the nearest
// keeps a double just below a whole number from losing one.
std::int64_t micros(double seconds) {
  return static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

const char* statusName(RemoteStatus status) {
  switch (status) {
    case RemoteStatus::Playing:
      return "Playing";
    case RemoteStatus::Paused:
      return "Paused";
    case RemoteStatus::Stopped:
      break;
  }
  return "Stopped";
}

const char* loopName(RemoteLoop loop) {
  return loop == RemoteLoop::Track ? "Track" : "Playlist";
}

// SetPosition compares the client's track id with this same string, so Metadata and that check
// must both build it here. The id goes in unescaped and so has to consist of characters an object
// path allows.
std::string trackPath(const RemoteTrack& track) {
  return track.id.empty() ? kNoTrack : "/org/orbitone/track/" + track.id;
}

// Without a song the map holds only the NoTrack id. Otherwise the title is always present, while
// an unknown length (zero or less) and empty texts are left out rather than sent as empty values.
BusValue metadataOf(const RemoteTrack& track) {
  std::vector<std::pair<std::string, BusValue>> entries;
  entries.emplace_back("mpris:trackid", BusValue::objectPath(trackPath(track)));
  if (track.id.empty()) return BusValue::vardict(entries);
  if (track.lengthSeconds > 0.0)
    entries.emplace_back("mpris:length", BusValue::int64(micros(track.lengthSeconds)));
  entries.emplace_back("xesam:title", BusValue::text(track.title));
  if (!track.artist.empty())
    entries.emplace_back("xesam:artist", BusValue::textArray({track.artist}));
  if (!track.album.empty()) entries.emplace_back("xesam:album", BusValue::text(track.album));
  if (!track.url.empty()) entries.emplace_back("xesam:url", BusValue::text(track.url));
  if (!track.artUrl.empty()) entries.emplace_back("mpris:artUrl", BusValue::text(track.artUrl));
  return BusValue::vardict(entries);
}

using Arguments = std::vector<BusValue>;
using Reply = std::vector<BusValue>;

// Wraps an action that takes and returns nothing, hence the two empty signatures and the empty
// reply.
BusMethodSpec method(std::string name, std::function<void()> action) {
  return {std::move(name), "", "", [action = std::move(action)](const Arguments&, BusRefusal&) {
            action();
            return Reply{};
          }};
}

BusPropertySpec constant(std::string name, BusValue value) {
  // Read before the value is moved into the getter below. The empty last member means there is no
  // setter, so the property is read-only.
  std::string signature = value.signature();
  return {std::move(name), std::move(signature), [value = std::move(value)] { return value; }, {}};
}

// A file:// address as a plain path; other schemes are not ours to open.
bool isFolder(const std::string& path) {
  struct stat status {};
  // stat follows symbolic links, so a link to a folder counts as a folder. A path that cannot be
  // examined gives false.
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool pathOfUri(const std::string& uri, std::string& path) {
  constexpr std::string_view scheme = "file://";
  if (uri.rfind(scheme, 0) != 0) return false;
  std::string rest = uri.substr(scheme.size());
  // Removes the nine letters of "localhost" and leaves the slash, which the next check needs.
  if (rest.rfind("localhost/", 0) == 0) rest.erase(0, 9);
  if (rest.empty() || rest[0] != '/') return false;
  path.clear();
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // A percent sign without two hex digits after it is kept as it stands: "/50%" stays "/50%".
    if (rest[i] == '%' && i + 2 < rest.size() &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
      path += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  // "%00" decodes to a zero byte, at which C file functions would end the path early.
  return path.find('\0') == std::string::npos;
}

}  // namespace

MprisService::MprisService(BusConnection& connection, RemotePlayer& player)
    : connection_(connection), player_(player) {}

MprisService::~MprisService() = default;

// Returns nullptr if an object cannot be published or the name cannot be claimed; the half-built
// service is then destroyed. The handlers keep a reference to the player and a plain pointer to
// the service, so the player must outlive both. Returning the unique_ptr does not move the object,
// so self stays valid.
std::unique_ptr<MprisService> MprisService::start(BusConnection& connection, RemotePlayer& player,
                                                  std::string* why) {
  std::unique_ptr<MprisService> service(new MprisService(connection, player));
  RemotePlayer& p = player;
  MprisService* self = service.get();

  BusInterfaceSpec root;
  root.name = kRootInterface;
  root.methods.push_back(method("Raise", [&p] { p.raise(); }));
  root.methods.push_back(method("Quit", [&p] { p.quit(); }));
  root.properties.push_back(constant("CanQuit", BusValue::boolean(true)));
  root.properties.push_back(constant("CanRaise", BusValue::boolean(true)));
  root.properties.push_back(constant("HasTrackList", BusValue::boolean(false)));
  root.properties.push_back(constant("Identity", BusValue::text("Orbitone")));
  root.properties.push_back(constant("DesktopEntry", BusValue::text("org.orbitone.Orbitone")));
  root.properties.push_back(constant("SupportedUriSchemes", BusValue::textArray({"file"})));
  root.properties.push_back(constant(
      "SupportedMimeTypes",
      BusValue::textArray({"audio/mpeg", "audio/flac", "audio/ogg", "audio/opus", "audio/mp4",
                           "audio/aac", "audio/wav", "audio/x-wav", "audio/aiff"})));

  BusInterfaceSpec control;
  control.name = kPlayerInterface;
  control.methods.push_back(method("Next", [&p] { p.next(); }));
  control.methods.push_back(method("Previous", [&p] { p.previous(); }));
  control.methods.push_back(method("Pause", [&p] { p.pause(); }));
  control.methods.push_back(method("Play", [&p] { p.play(); }));
  // The jump to the start is announced at once, and seekedTo also records it for the next pump().
  control.methods.push_back(method("Stop", [&p, self] {
    p.stop();
    self->seekedTo(0.0);
  }));
  // Starts playback from Stopped as well as from Paused.
  control.methods.push_back(method("PlayPause", [&p] {
    if (p.status() == RemoteStatus::Playing)
      p.pause();
    else
      p.play();
  }));
  control.methods.push_back({"Seek", "x", "", [&p, self](const Arguments& a, BusRefusal&) {
                               const RemoteTrack track = p.track();
                               if (track.id.empty()) return Reply{};
                               // The argument is an offset in microseconds and may be negative: at
                               // 10 seconds, -15000000 gives -5, which is raised to 0 below. With
                               // an unknown length the end check is skipped.
                               const double target = p.positionSeconds() + a.at(0).asInt() / 1e6;
                               // Past the end means the next song, as the protocol says.
                               if (track.lengthSeconds > 0.0 && target >= track.lengthSeconds) {
                                 p.next();
                                 return Reply{};
                               }
                               p.seekTo(std::max(0.0, target));
                               self->seekedTo(std::max(0.0, target));
                               return Reply{};
                             }});
  // Takes an absolute position, unlike Seek. A target exactly at the song's end is still accepted
  // here, where Seek would go to the next song.
  control.methods.push_back({"SetPosition", "ox", "", [&p, self](const Arguments& a, BusRefusal&) {
                               const RemoteTrack track = p.track();
                               const double target = a.at(1).asInt() / 1e6;
                               // A stale track id or a position outside the song is ignored, as the
                               // protocol asks.
                               if (track.id.empty() || a.at(0).asText() != trackPath(track) ||
                                   target < 0.0 ||
                                   (track.lengthSeconds > 0.0 && target > track.lengthSeconds))
                                 return Reply{};
                               p.seekTo(target);
                               self->seekedTo(target);
                               return Reply{};
                             }});
  // A refusal is reported by filling in `refusal`; the empty reply is returned either way. The
  // folder check works on the decoded path, so percent signs cannot hide a folder.
  control.methods.push_back({"OpenUri", "s", "", [&p](const Arguments& a, BusRefusal& refusal) {
                               std::string path;
                               if (!pathOfUri(a.at(0).asText(), path)) {
                                 refusal.name = "org.freedesktop.DBus.Error.InvalidArgs";
                                 refusal.message = "only file:// addresses can be opened";
                               } else if (isFolder(path)) {
                                 // Any process on the bus may call this: "file:///" would
                                 // otherwise take in the whole file system.
                                 refusal.name = "org.freedesktop.DBus.Error.InvalidArgs";
                                 refusal.message = "OpenUri opens files, not folders: " + path;
                                 logWarning("Not opened: ", path, " is a folder");
                               } else if (!p.open({path})) {
                                 refusal.message = "no music found at " + path;
                               }
                               return Reply{};
                             }});
  control.properties.push_back(
      {"PlaybackStatus", "s", [&p] { return BusValue::text(statusName(p.status())); }, {}});
  control.properties.push_back({"LoopStatus", "s",
                                [&p] { return BusValue::text(loopName(p.loop())); },
                                [&p](const BusValue& v) {
                                  // The player always goes on through its list, round to the
                                  // first song: it cannot stop at the end, so "None" is refused.
                                  const std::string& name = v.asText();
                                  if (name == "Track")
                                    p.setLoop(RemoteLoop::Track);
                                  else if (name == "Playlist")
                                    p.setLoop(RemoteLoop::Playlist);
                                  else
                                    return false;
                                  return true;
                                }});
  control.properties.push_back({"Shuffle", "b", [&p] { return BusValue::boolean(p.shuffle()); },
                                [&p](const BusValue& v) {
                                  p.setShuffle(v.asBool());
                                  return true;
                                }});
  // Writing 1.0 succeeds and changes nothing; any other rate is refused, in line with the minimum
  // and maximum below.
  control.properties.push_back({"Rate", "d", [] { return BusValue::number(1.0); },
                                [](const BusValue& v) { return v.asDouble() == 1.0; }});
  control.properties.push_back(constant("MinimumRate", BusValue::number(1.0)));
  control.properties.push_back(constant("MaximumRate", BusValue::number(1.0)));
  control.properties.push_back({"Metadata", "a{sv}", [&p] { return metadataOf(p.track()); }, {}});
  control.properties.push_back({"Volume", "d", [&p] { return BusValue::number(p.volume()); },
                                [&p](const BusValue& v) {
                                  const double volume = v.asDouble();
                                  // NaN has to be stopped here, because std::clamp would pass it
                                  // through. Finite values out of range are accepted and limited:
                                  // 1.7 becomes 1.0.
                                  if (!std::isfinite(volume)) return false;
                                  p.setVolume(std::clamp(volume, 0.0, 1.0));
                                  return true;
                                }});
  // Read from the player on each request. pump() leaves it out of the announced changes and
  // reports jumps through Seeked.
  control.properties.push_back(
      {"Position", "x", [&p] { return BusValue::int64(micros(p.positionSeconds())); }, {}});
  control.properties.push_back(
      {"CanGoNext", "b", [&p] { return BusValue::boolean(p.hasSongs()); }, {}});
  control.properties.push_back(
      {"CanGoPrevious", "b", [&p] { return BusValue::boolean(p.canGoPrevious()); }, {}});
  control.properties.push_back(
      {"CanPlay", "b", [&p] { return BusValue::boolean(p.hasSongs()); }, {}});
  control.properties.push_back(
      {"CanPause", "b", [&p] { return BusValue::boolean(p.hasSongs()); }, {}});
  // Depends on the track alone, so pump() announces it together with Metadata.
  control.properties.push_back(
      {"CanSeek", "b", [&p] { return BusValue::boolean(!p.track().id.empty()); }, {}});
  control.properties.push_back(constant("CanControl", BusValue::boolean(true)));
  control.signals.push_back({"Seeked", "x"});

  BusInterfaceSpec opener;
  opener.name = kOpenInterface;
  // Paths travel as bytes: a file name need not be valid UTF-8, and bus texts must be.
  opener.methods.push_back({"Open", "aay", "b", [&p](const Arguments& a, BusRefusal&) {
                              std::vector<std::string> paths;
                              for (const BusValue& bytes : a.at(0).items()) {
                                std::string path;
                                for (const BusValue& b : bytes.items())
                                  path += static_cast<char>(b.asInt());
                                // Unusable paths are dropped and the rest still opened. If none is
                                // left, the reply is false and the player is not called.
                                if (!path.empty() && path.find('\0') == std::string::npos)
                                  paths.push_back(std::move(path));
                              }
                              return Reply{BusValue::boolean(!paths.empty() && p.open(paths))};
                            }});

  // Each object is published only if the one before it succeeded, so testing opener_ alone covers
  // all three, and `why` keeps the first failure.
  service->root_ = BusObject::publish(connection, kPath, root, why);
  if (service->root_) service->playerObject_ = BusObject::publish(connection, kPath, control, why);
  if (service->playerObject_)
    service->opener_ = BusObject::publish(connection, kOpenPath, opener, why);
  if (!service->opener_) return nullptr;
  // The name last: a client that sees it can call everything at once.
  if (!connection.claimName(kBusName, why)) return nullptr;
  // The starting point for comparison, so the first pump() announces only what has changed since
  // now.
  service->last_ = service->snapshot();
  service->lastPosition_ = player.positionSeconds();
  return service;
}

MprisService::Snapshot MprisService::snapshot() const {
  return {player_.status(),   player_.track(),         player_.volume(), player_.loop(),
          player_.hasSongs(), player_.canGoPrevious(), player_.shuffle()};
}

// Recording the position first matters: the next pump() then expects playback to go on from here
// and does not announce the same jump again.
void MprisService::seekedTo(double seconds) {
  lastPosition_ = seconds;
  if (playerObject_) playerObject_->emit("Seeked", {BusValue::int64(micros(seconds))});
}

// dtSeconds is the time since the previous call. The snapshot is taken after the connection has
// been pumped, so changes made by handlers during it are announced in the same pass.
void MprisService::pump(double dtSeconds) {
  connection_.pump();
  const Snapshot now = snapshot();
  std::vector<std::string> changed;
  if (now.status != last_.status) changed.push_back("PlaybackStatus");
  if (!(now.track == last_.track)) {
    changed.push_back("Metadata");
    changed.push_back("CanSeek");
  }
  if (now.volume != last_.volume) changed.push_back("Volume");
  if (now.loop != last_.loop) changed.push_back("LoopStatus");
  if (now.shuffle != last_.shuffle) changed.push_back("Shuffle");
  // These three properties are all read from hasSongs(), so they change together. A property added
  // to start() that can change needs a line in this list, or clients will keep the old value.
  if (now.hasSongs != last_.hasSongs) {
    changed.push_back("CanGoNext");
    changed.push_back("CanPlay");
    changed.push_back("CanPause");
  }
  if (now.canGoPrevious != last_.canGoPrevious) changed.push_back("CanGoPrevious");
  // No null check is needed: start() hands out a service only once this object is published.
  if (!changed.empty()) playerObject_->announceChanged(changed);

  // The protocol never announces the position as it runs, only jumps: a drag of the progress
  // slider, a restart in repeat-one, a new song.
  const double position = player_.positionSeconds();
  // Uses the previous status, since that is what held while the time passed. Playing at 10.0 with
  // a step of 0.02 gives 10.02; a position of 40 is then off by 29.98 and counts as a jump. When
  // not playing, the expected position stays put.
  const double expected =
      lastPosition_ + (last_.status == RemoteStatus::Playing ? std::max(0.0, dtSeconds) : 0.0);
  // A difference of up to one second is taken as drift, not a jump. When the track has changed no
  // Seeked is sent, as the Metadata change has already told clients; a restart of the same song
  // does pass.
  if (std::abs(position - expected) > 1.0 && now.track == last_.track) seekedTo(position);
  lastPosition_ = position;
  last_ = now;
}

// Asks the bus itself whether the name has an owner, so the player need not respond. A failed call
// or no answer within two seconds also gives false, so false does not prove that no player is
// running.
bool MprisService::isRunning(BusConnection& connection) {
  const BusReply reply = connection.call(
      {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner"},
      {BusValue::text(kBusName)}, 2000ms);
  return reply.ok && !reply.values.empty() && reply.values[0].asBool();
}

// True once the running player has answered the call without an error.
bool MprisService::raiseRunning(BusConnection& connection) {
  return connection.call({kBusName, kPath, kRootInterface, "Raise"}, {}, 2000ms).ok;
}

// The calling side of the "Open" method published in start(): paths go out as an array of byte
// arrays and a boolean comes back. Relative paths would be resolved by the receiver, in its own
// working folder, so pass absolute ones.
bool MprisService::sendToRunning(BusConnection& connection, const std::vector<std::string>& paths,
                                 std::string* why) {
  std::vector<BusValue> items;
  for (const std::string& path : paths) {
    std::vector<BusValue> bytes;
    // The cast keeps bytes above 127 intact where char is signed: 0xC3 goes out as 195, not as
    // -61.
    for (char c : path) bytes.push_back(BusValue::byte(static_cast<std::uint8_t>(c)));
    items.push_back(BusValue::array("y", std::move(bytes)));
  }
  // Waits up to ten seconds, longer than the calls above, because the receiver opens the songs
  // before it replies.
  const BusReply reply = connection.call({kBusName, kOpenPath, kOpenInterface, "Open"},
                                         {BusValue::array("ay", std::move(items))}, 10000ms);
  if (!reply.ok) {
    if (why) *why = reply.error;
    return false;
  }
  // A reply can arrive without error and still be false: the songs were delivered but none was
  // taken. Both kinds of failure fill in `why`, which may be null.
  const bool added = !reply.values.empty() && reply.values[0].asBool();
  if (!added && why) *why = "the running player found no music in them";
  return added;
}

}  // namespace orbitone
