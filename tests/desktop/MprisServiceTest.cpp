// The media-player service on a bus of the test's own, called the way the desktop's media keys
// and sound menu call it, over a stand-in player that records what it was asked.
#include "desktop/MprisService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "support/PrivateBus.h"

namespace orbitone {
namespace {

using namespace std::chrono_literals;

// The test thread and AppSide's pump thread both use this object, so each access to its fields
// goes through locked() or act() under one mutex. That mutex is not recursive: a function passed
// to either must touch the fields directly, since calling a public method from inside it would
// lock twice.
class StandinPlayer : public RemotePlayer {
  // Returns by value, and the copy is made before the guard lets go, so a caller keeps a whole
  // track or list while the other thread changes the original.
  template <typename F>
  auto locked(F f) const {
    std::lock_guard lock(mutex_);
    return f();
  }
  // The note and the state change happen under one lock, so a reader that sees the call in asked_
  // also sees its effect. An empty name changes the state without a note, which keeps a test's own
  // setup out of asked().
  template <typename F>
  void act(const std::string& what, F f) {
    std::lock_guard lock(mutex_);
    if (!what.empty()) asked_.push_back(what);
    f();
  }

 public:
  RemoteStatus status() const override {
    return locked([&] { return status_; });
  }
  RemoteTrack track() const override {
    return locked([&] { return track_; });
  }
  double positionSeconds() const override {
    return locked([&] { return position_; });
  }
  double volume() const override {
    return locked([&] { return volume_; });
  }
  RemoteLoop loop() const override {
    return locked([&] { return loop_; });
  }
  bool hasSongs() const override {
    return locked([&] { return !track_.id.empty(); });
  }
  bool canGoPrevious() const override { return hasSongs(); }
  bool shuffle() const override {
    return locked([&] { return shuffle_; });
  }

  void play() override {
    act("play", [&] { status_ = RemoteStatus::Playing; });
  }
  void pause() override {
    act("pause", [&] { status_ = RemoteStatus::Paused; });
  }
  void stop() override {
    act("stop", [&] {
      status_ = RemoteStatus::Paused;
      position_ = 0;
    });
  }
  void next() override {
    act("next", [] {});
  }
  void previous() override {
    act("previous", [] {});
  }
  void seekTo(double s) override {
    // Noted in whole tenths of a second, cut off rather than rounded, so the text holds no float
    // formatting: 70.0 s becomes "seek 700".
    act("seek " + std::to_string(int(s * 10)), [&] { position_ = s; });
  }
  void setVolume(double v) override {
    act("volume", [&] { volume_ = v; });
  }
  void setLoop(RemoteLoop l) override {
    act("loop", [&] { loop_ = l; });
  }
  void setShuffle(bool on) override {
    act("shuffle", [&] { shuffle_ = on; });
  }
  bool open(const std::vector<std::string>& paths) override {
    std::string all;
    for (const std::string& p : paths) all += " " + p;
    act("open" + all, [] {});
    // Only the first path decides the answer, so the list must not be empty. The request has been
    // noted by then, and a refused "/nothing" still shows in asked().
    return paths.front() != "/nothing";
  }
  void raise() override {
    act("raise", [] {});
  }
  void quit() override {
    act("quit", [] {});
  }

  void setTrack(RemoteTrack t) {
    act("", [&] { track_ = std::move(t); });
  }
  void setPosition(double s) {
    act("", [&] { position_ = s; });
  }
  std::vector<std::string> asked() const {
    return locked([&] { return asked_; });
  }

 private:
  mutable std::mutex mutex_;
  RemoteStatus status_ = RemoteStatus::Stopped;
  RemoteTrack track_;
  double position_ = 0;
  double volume_ = 1.0;
  RemoteLoop loop_ = RemoteLoop::Playlist;
  bool shuffle_ = false;
  std::vector<std::string> asked_;
};

// The app's side: its own connection and the service, pumped on a thread as frames would.
class AppSide {
 public:
  // The service is started before the thread, so serving() and why() are settled once the
  // constructor returns. With no connection there is neither service nor thread, and why() stays
  // empty.
  AppSide(const std::string& address, StandinPlayer& player) {
    connection_ = BusConnection::openAddress(address);
    if (!connection_) return;
    service_ = MprisService::start(*connection_, player, &why_);
    thread_ = std::thread([this] {
      // The flag is looked at between rounds, so stopping takes effect after the current wait. The
      // service is handed a fixed 0.010 however long that wait really took.
      while (!stop_) {
        connection_->waitAndPump(10ms);
        if (service_) service_->pump(0.010);
      }
    });
  }
  ~AppSide() {
    // The thread uses both the service and the connection, so it is joined before either goes. The
    // service goes next, while the connection it was started on still exists.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    service_.reset();
  }
  bool serving() const { return service_ != nullptr; }
  const std::string& why() const { return why_; }

 private:
  std::unique_ptr<BusConnection> connection_;
  std::unique_ptr<MprisService> service_;
  std::string why_;
  std::thread thread_;
  // Declared after thread_, yet ready in time: the thread is only started in the constructor's
  // body, when all members are initialised.
  std::atomic<bool> stop_{false};
};

class MprisServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip or a failed ASSERT here keeps the test body from running, so the tests use app and
    // client without checking them.
    if (bus.address().empty()) GTEST_SKIP() << "dbus-run-session is not installed";
    app = std::make_unique<AppSide>(bus.address(), player);
    ASSERT_TRUE(app->serving()) << app->why();
    // A connection apart from the service's own, so requests really cross the bus: the test thread
    // waits for a reply while AppSide's thread produces it.
    client = BusConnection::openAddress(bus.address());
    ASSERT_TRUE(client);
  }

  BusReply call(const std::string& member, std::vector<BusValue> args = {},
                const char* interface = "org.mpris.MediaPlayer2.Player") {
    return client->call({MprisService::kBusName, MprisService::kPath, interface, member},
                        std::move(args), 2000ms);
  }
  // Get answers with the value inside a variant, which is taken off here. A failed call is
  // recorded and gives a default value, so the test goes on instead of indexing an empty reply.
  BusValue property(const std::string& name,
                    const char* interface = "org.mpris.MediaPlayer2.Player") {
    BusReply r = call("Get", {BusValue::text(interface), BusValue::text(name)},
                      "org.freedesktop.DBus.Properties");
    EXPECT_TRUE(r.ok) << name << ": " << r.error;
    return r.values.empty() ? BusValue() : r.values[0].unwrapped();
  }
  // Set wants its value wrapped in a variant. The reply is handed back unchecked because some
  // tests expect a refusal.
  BusReply setProperty(const std::string& name, BusValue value) {
    return call("Set",
                {BusValue::text("org.mpris.MediaPlayer2.Player"), BusValue::text(name),
                 BusValue::variant(std::move(value))},
                "org.freedesktop.DBus.Properties");
  }

  // Members are destroyed in reverse order: the client, then the app with its thread, then the
  // player that thread reads, and the bus last, after both connections to it.
  test::PrivateBus bus;
  StandinPlayer player;
  std::unique_ptr<AppSide> app;
  std::unique_ptr<BusConnection> client;
};

RemoteTrack song() {
  return {"3", "Blue in Green", "A Quartet", "Sessions", "file:///music/blue%20green.flac", 337.5,
          ""};
}

TEST_F(MprisServiceTest, TheTransportCallsReachThePlayer) {
  player.setTrack(song());
  // Each call waits for its reply before the next is sent, which fixes the order of the notes
  // compared below.
  for (const char* m : {"Play", "Pause", "PlayPause", "Next", "Previous", "Stop"})
    EXPECT_TRUE(call(m).ok) << m;
  EXPECT_TRUE(call("Raise", {}, "org.mpris.MediaPlayer2").ok);
  EXPECT_TRUE(call("Quit", {}, "org.mpris.MediaPlayer2").ok);
  // PlayPause after Pause plays again.
  EXPECT_EQ(player.asked(), (std::vector<std::string>{"play", "pause", "play", "next", "previous",
                                                      "stop", "raise", "quit"}));
}

TEST_F(MprisServiceTest, StatusMetadataAndCapabilitiesDescribeTheSong) {
  EXPECT_EQ(property("PlaybackStatus").asText(), "Stopped");
  EXPECT_FALSE(property("CanPlay").asBool());
  EXPECT_EQ(property("Metadata").find("mpris:trackid")->asText(),
            "/org/mpris/MediaPlayer2/TrackList/NoTrack");

  // Nothing waits between these changes and the reads that follow, so Get has to answer from the
  // player as it is now, not from what was last announced.
  player.setTrack(song());
  player.play();
  player.setPosition(12.25);
  EXPECT_EQ(property("PlaybackStatus").asText(), "Playing");
  const BusValue meta = property("Metadata");
  EXPECT_EQ(meta.find("xesam:title")->asText(), "Blue in Green");
  EXPECT_EQ(meta.find("xesam:artist")->textItems(), std::vector<std::string>{"A Quartet"});
  EXPECT_EQ(meta.find("xesam:album")->asText(), "Sessions");
  EXPECT_EQ(meta.find("xesam:url")->asText(), "file:///music/blue%20green.flac");
  EXPECT_EQ(meta.find("mpris:artUrl"), nullptr) << "no cover, no address";
  // MPRIS counts time in microseconds: 337.5 s is 337,500,000 and the position of 12.25 s is
  // 12,250,000.
  EXPECT_EQ(meta.find("mpris:length")->asInt(), 337'500'000);
  EXPECT_EQ(meta.find("mpris:trackid")->asText(), "/org/orbitone/track/3");
  EXPECT_EQ(property("Position").asInt(), 12'250'000);
  for (const char* can : {"CanPlay", "CanPause", "CanSeek", "CanGoNext", "CanControl"})
    EXPECT_TRUE(property(can).asBool()) << can;
  EXPECT_EQ(property("Identity", "org.mpris.MediaPlayer2").asText(), "Orbitone");
  EXPECT_EQ(property("DesktopEntry", "org.mpris.MediaPlayer2").asText(), "org.orbitone.Orbitone");
}

TEST_F(MprisServiceTest, SeekingMovesWithinTheSongAndAnnouncesIt) {
  player.setTrack(song());
  player.setPosition(100.0);
  // Watching starts before the first call, so that announcements sent while the calls are still
  // being made can be read afterwards.
  auto seeked =
      client->watchSignal({"", MprisService::kPath, "org.mpris.MediaPlayer2.Player", "Seeked"});
  // Seek is relative: 100 s less 30 s is 70 s, noted as "seek 700" and announced as 70,000,000.
  ASSERT_TRUE(call("Seek", {BusValue::int64(-30'000'000)}).ok);
  ASSERT_TRUE(call("Seek", {BusValue::int64(-500'000'000)}).ok);  // before the start: 0
  // A stale track id and a position past the end change nothing.
  ASSERT_TRUE(call("SetPosition",
                   {BusValue::objectPath("/org/orbitone/track/9"), BusValue::int64(5'000'000)})
                  .ok);
  // The id is right this time, but 900 s lies past the 337.5 s length. The reply is still a
  // success, so only the lists below show that nothing moved.
  ASSERT_TRUE(call("SetPosition",
                   {BusValue::objectPath("/org/orbitone/track/3"), BusValue::int64(900'000'000)})
                  .ok);
  ASSERT_TRUE(call("SetPosition",
                   {BusValue::objectPath("/org/orbitone/track/3"), BusValue::int64(42'000'000)})
                  .ok);
  // From 42 s, 400 s more gives 442 s, beyond the end, so the player is asked for next() and not
  // for a seek.
  ASSERT_TRUE(call("Seek", {BusValue::int64(400'000'000)}).ok);  // past the end: next song
  EXPECT_EQ(player.asked(), (std::vector<std::string>{"seek 700", "seek 0", "seek 420", "next"}));
  std::vector<std::int64_t> announced;
  // One announcement for each seek that took place. One sent for an ignored SetPosition would land
  // before the 42,000,000 and break the comparison.
  for (int i = 0; i < 3; ++i) {
    auto s = client->waitForSignal(*seeked, 2000ms);
    ASSERT_TRUE(s);
    announced.push_back(s->at(0).asInt());
  }
  EXPECT_EQ(announced, (std::vector<std::int64_t>{70'000'000, 0, 42'000'000}));
}

TEST_F(MprisServiceTest, VolumeAndLoopAreWritableWithinTheirRange) {
  ASSERT_TRUE(setProperty("Volume", BusValue::number(0.25)).ok);
  EXPECT_DOUBLE_EQ(property("Volume").asDouble(), 0.25);
  // A volume below the range is accepted and raised to 0, unlike an unusable loop word, which
  // fails the call.
  ASSERT_TRUE(setProperty("Volume", BusValue::number(-3.0)).ok);
  EXPECT_DOUBLE_EQ(property("Volume").asDouble(), 0.0);
  ASSERT_TRUE(setProperty("LoopStatus", BusValue::text("Track")).ok);
  EXPECT_EQ(property("LoopStatus").asText(), "Track");
  // The player cannot stop at the end of its list: "None" is refused, not quietly changed.
  EXPECT_FALSE(setProperty("LoopStatus", BusValue::text("None")).ok);
  EXPECT_EQ(property("LoopStatus").asText(), "Track");
  EXPECT_FALSE(setProperty("LoopStatus", BusValue::text("Sideways")).ok);
  EXPECT_FALSE(property("Shuffle").asBool());
  ASSERT_TRUE(setProperty("Shuffle", BusValue::boolean(true)).ok);
  EXPECT_TRUE(property("Shuffle").asBool());
}

TEST_F(MprisServiceTest, ChangesOfThePlayerAreAnnounced) {
  // The changes below are made on the player itself, not over the bus, so the service has to
  // notice them while it is pumped.
  auto changed = client->watchSignal(
      {"", MprisService::kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged"});
  player.setTrack(song());
  player.play();
  // Collect until the status has been announced; the track and status may come together.
  std::vector<std::string> names;
  // The pump may run between setTrack() and play(), which splits the news over several signals;
  // names are gathered from up to four.
  for (int i = 0; i < 4 && std::find(names.begin(), names.end(), "PlaybackStatus") == names.end();
       ++i) {
    auto s = client->waitForSignal(*changed, 2000ms);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->at(0).asText(), "org.mpris.MediaPlayer2.Player");
    // The signal's second argument maps property names to new values; item 0 of an entry is the
    // name.
    for (const BusValue& entry : s->at(1).items()) names.push_back(entry.items().at(0).asText());
  }
  for (const char* n : {"PlaybackStatus", "Metadata", "CanPlay"})
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
}

TEST_F(MprisServiceTest, FilesAreHandedToTheRunningPlayer) {
  EXPECT_TRUE(MprisService::isRunning(*client));
  std::string why;
  // A Latin-1 file name is not valid UTF-8 and still arrives intact.
  EXPECT_TRUE(MprisService::sendToRunning(*client, {"/music/caf\xe9.mp3", "/music/folder"}, &why))
      << why;
  EXPECT_FALSE(MprisService::sendToRunning(*client, {"/nothing"}, &why));
  EXPECT_TRUE(call("OpenUri", {BusValue::text("file:///music/a%20b.flac")}).ok);
  EXPECT_FALSE(call("OpenUri", {BusValue::text("https://example.com/a.mp3")}).ok);
  // A folder, the root above all, is never taken in whole from a bare bus call.
  EXPECT_FALSE(call("OpenUri", {BusValue::text("file:///")}).ok);
  EXPECT_FALSE(call("OpenUri", {BusValue::text("file:///tmp/")}).ok);
  // The refused addresses never reached the player, while "/nothing" did and was turned down
  // there. The %20 arrives as a space.
  EXPECT_EQ(player.asked(), (std::vector<std::string>{"open /music/caf\xe9.mp3 /music/folder",
                                                      "open /nothing", "open /music/a b.flac"}));
}

TEST_F(MprisServiceTest, ASecondPlayerCannotTakeTheName) {
  StandinPlayer other;
  // A connection of its own makes this a rival for the name; the bus would treat a repeated
  // request from the app's connection as coming from the present owner.
  auto connection = BusConnection::openAddress(bus.address());
  std::string why;
  EXPECT_EQ(MprisService::start(*connection, other, &why), nullptr);
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace orbitone
