// The real player as the desktop's media controls see it, over a private session bus: Stop
// reads "Stopped", LoopStatus and Shuffle tell and change the player's own modes, and a volume
// or position set from outside moves the window's sliders too. The service is pumped on the
// test's thread while the calls wait on another, so the player is only touched by its own.
#include <future>

#include "PlayerFixture.h"
#include "desktop/MprisService.h"
#include "desktop/ScriptRemote.h"
#include "import/CoverLibrary.h"
#include "platform/bus/BusConnection.h"
#include "platform/render/PngWriter.h"
#include "platform/ui/Slider.h"
#include "support/PrivateBus.h"

namespace orbitone::test {
namespace {

using namespace std::chrono_literals;

class PlayerRemote : public PlayerFixture {
 protected:
  void SetUp() override {
    if (bus.address().empty()) GTEST_SKIP() << "dbus-run-session is not installed";
    start();
    volume = screen->runtime().find("/Canvas/Sound/Volume")->component<Slider>();
    ASSERT_TRUE(volume);
    remote = std::make_unique<ScriptRemote>(player(), ScriptRemote::Hooks{{}, {}, {}, volume});
    app = BusConnection::openAddress(bus.address());
    client = BusConnection::openAddress(bus.address());
    ASSERT_TRUE(app && client);
    std::string why;
    service = MprisService::start(*app, *remote, &why);
    ASSERT_TRUE(service) << why;
  }
  void TearDown() override {
    service.reset();
    remote.reset();
  }

  // Sends a call from another thread and runs the app's side here until it is answered.
  BusReply call(const std::string& member, std::vector<BusValue> args,
                const char* interface = "org.mpris.MediaPlayer2.Player") {
    auto reply = std::async(std::launch::async, [&] {
      return client->call({MprisService::kBusName, MprisService::kPath, interface, member},
                          std::move(args), 5000ms);
    });
    while (reply.wait_for(0ms) != std::future_status::ready) {
      app->waitAndPump(2ms);
      service->pump(1.0 / 60.0);
      screen->frames(1);
    }
    return reply.get();
  }
  BusValue property(const std::string& name) {
    BusReply r =
        call("Get", {BusValue::text("org.mpris.MediaPlayer2.Player"), BusValue::text(name)},
             "org.freedesktop.DBus.Properties");
    EXPECT_TRUE(r.ok) << name << ": " << r.error;
    return r.values.empty() ? BusValue() : r.values[0].unwrapped();
  }
  BusReply set(const std::string& name, BusValue value) {
    return call("Set",
                {BusValue::text("org.mpris.MediaPlayer2.Player"), BusValue::text(name),
                 BusValue::variant(std::move(value))},
                "org.freedesktop.DBus.Properties");
  }

  PrivateBus bus;
  Slider* volume = nullptr;
  std::unique_ptr<ScriptRemote> remote;
  std::unique_ptr<BusConnection> app;
  std::unique_ptr<BusConnection> client;
  std::unique_ptr<MprisService> service;
};

TEST_F(PlayerRemote, StopLoopShuffleAndTheSlidersFollowTheDesktopsControls) {
  setenv("XDG_CACHE_HOME", (data.path() + "/cache").c_str(), 1);
  player().AddSong(tone("a.mp3", 500.0, 6.0));
  player().AddSong(tone("b.mp3", 700.0, 6.0));
  const std::vector<std::uint8_t> grey(8 * 8 * 4, 128);
  ASSERT_TRUE(writePngFile(data.path() + "/music/folder.png", grey.data(), 8, 8));
  screen->clickEntry(0);
  ASSERT_TRUE(screen->waitForClip("a.mp3"));
  screen->frames(60);
  EXPECT_EQ(property("PlaybackStatus").asText(), "Playing");
  // The folder's picture, cached, is the desktop's cover for the song.
  CoverLibrary::shared().find(data.path() + "/music/a.mp3");
  CoverLibrary::shared().waitUntilIdle();
  CoverLibrary::shared().collect();
  const BusValue metadata = property("Metadata");
  const BusValue* art = metadata.find("mpris:artUrl");
  ASSERT_TRUE(art);
  EXPECT_EQ(art->asText().rfind("file://" + data.path() + "/cache/orbitone/covers/", 0), 0u)
      << art->asText();
  unsetenv("XDG_CACHE_HOME");

  ASSERT_TRUE(call("Stop", {}).ok);
  EXPECT_EQ(property("PlaybackStatus").asText(), "Stopped");
  EXPECT_FLOAT_EQ(source().time(), 0.0f);
  ASSERT_TRUE(call("Play", {}).ok);
  EXPECT_EQ(property("PlaybackStatus").asText(), "Playing");
  ASSERT_TRUE(call("Pause", {}).ok);
  EXPECT_EQ(property("PlaybackStatus").asText(), "Paused");

  // Paused, a position set from outside moves the progress slider.
  ASSERT_TRUE(call("SetPosition",
                   {BusValue::objectPath(property("Metadata").find("mpris:trackid")->asText()),
                    BusValue::int64(4'000'000)})
                  .ok);
  EXPECT_NEAR(source().time(), 4.0f, 0.01f);
  EXPECT_NEAR(screen->progress->value(), 4.0f, 0.01f);

  // The volume slider moves with the volume, and the source hears it.
  ASSERT_TRUE(set("Volume", BusValue::number(0.3)).ok);
  EXPECT_NEAR(volume->value(), 0.3f, 1e-6f);
  EXPECT_NEAR(source().volume(), 0.3f, 1e-6f);
  EXPECT_NEAR(property("Volume").asDouble(), 0.3, 1e-6);

  // The player's real modes: repeat one song or the list, and nothing else.
  EXPECT_EQ(property("LoopStatus").asText(), "Playlist");
  ASSERT_TRUE(set("LoopStatus", BusValue::text("Track")).ok);
  EXPECT_TRUE(player()._repeatMode);
  EXPECT_EQ(property("LoopStatus").asText(), "Track");
  EXPECT_FALSE(set("LoopStatus", BusValue::text("None")).ok);
  EXPECT_TRUE(player()._repeatMode);

  EXPECT_FALSE(property("Shuffle").asBool());
  ASSERT_TRUE(set("Shuffle", BusValue::boolean(true)).ok);
  EXPECT_TRUE(player().shuffleOn());
  player().ChangeShuffle();  // the window's button
  EXPECT_FALSE(property("Shuffle").asBool());
}

}  // namespace
}  // namespace orbitone::test
