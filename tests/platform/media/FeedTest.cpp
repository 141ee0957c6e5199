// The inputs: the real mixer's blocks and the real renderer's frames reach the recorder from the
// feed's creation until its disposal, and nothing else does.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "RecordingWait.h"
#include "SignalFixtures.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/ListenerFeed.h"
#include "platform/media/MovieRecorder.h"
#include "platform/media/Recorder.h"
#include "platform/media/WaveRecorder.h"
#include "platform/media/WaveSink.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LineStroke.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "support/MediaProbe.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

TEST(ListenerFeed, RecordsExactlyTheBlocksMixedWhileItLives) {
  test::DataDirScope data;
  auto engine = AudioEngine::create(AudioEngine::Options{48000, 2, false});
  ASSERT_NE(engine, nullptr);
  Runtime runtime;
  runtime.setAudioEngine(engine);  // rendered block by block below, not by frames
  auto* listener = runtime.createObject("Listener")->add<AudioListener>();
  std::vector<float> tone;
  test::fillTone(tone, 48000, 2, 48000, 0, {440.0}, 0.6f);
  auto* source = runtime.createObject("Source")->add<AudioSource>();
  source->setClip(std::make_shared<AudioClip>("tone", 2, 48000, tone));
  source->setLoop(true);
  source->play();
  // No frame is stepped in this test, so the playing source is handed to the mixer explicitly
  // before the first block is rendered.
  engine->syncFromObjects();

  std::vector<float> mixed;  // everything the mixer rendered, seen through a tap of our own
  // Attached before the feed and removed after it, so mixed also holds the blocks that must not be
  // recorded. Samples are interleaved, hence frames times channels values per block.
  AudioTap spy = engine->addTap([&mixed](const float* block, int frames, int channels) {
    mixed.insert(mixed.end(), block, block + frames * channels);
  });
  std::vector<float> block(AudioEngine::kBlockFrames * 2);
  auto renderBlocks = [&](int n) {
    for (int i = 0; i < n; ++i) engine->render(block.data(), AudioEngine::kBlockFrames);
  };

  auto recorder = std::make_shared<WaveRecorder>(48000, 2);
  auto clock = std::make_shared<StopwatchClock>();
  renderBlocks(3);
  // Three stereo blocks lie before this point, so the recording's sample 0 must equal mixed[3 *
  // kBlockFrames * 2].
  const std::size_t firstRecorded = mixed.size();
  auto feed = std::make_unique<ListenerFeed>(recorder, clock, listener);
  renderBlocks(10);
  feed->dispose();
  // Disposing twice must be harmless, and so must the destructor's run after it further down.
  feed->dispose();
  EXPECT_TRUE(feed->disposed());
  renderBlocks(3);
  feed.reset();
  spy.reset();

  auto result = recorder->finish();
  ASSERT_TRUE(test::waitFor(result));
  ASSERT_TRUE(result->succeeded()) << result->error();
  std::ifstream in(result->path(), std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  const std::size_t recordedSamples = 10u * AudioEngine::kBlockFrames * 2;
  // A 44-byte WAV header, then two bytes per sample. The exact size already rules out any block
  // from before the feed's creation or after its disposal.
  ASSERT_EQ(bytes.size(), 44 + recordedSamples * 2);
  // Guards the comparison below, which would also succeed if both the mix and the file were
  // silent.
  EXPECT_GT(test::matchTone(mixed, 2, 0, 48000, 440.0, 0).amplitude, 0.1) << "the mix is silent";
  std::size_t mismatches = 0;
  for (std::size_t i = 0; i < recordedSamples; ++i) {
    std::int16_t stored;
    // Copied rather than read through a cast pointer, as the bytes carry no alignment guarantee
    // for 16-bit values.
    std::memcpy(&stored, bytes.data() + 44 + 2 * i, 2);
    // Counted instead of asserted one by one, so a shifted recording gives one failure and not
    // thousands.
    mismatches += stored != WaveSink::toPcm16(mixed[firstRecorded + i]);
  }
  EXPECT_EQ(mismatches, 0u);
}

// An encoder far slower than a stepped loop mixes: it counts the sound it is given.
class SlowSink final : public EncodingSink {
 public:
  // The counter is shared with the test, which reads it after the recorder has finished with the
  // sink.
  explicit SlowSink(std::shared_ptr<std::atomic<long>> frames) : frames_(std::move(frames)) {}
  void open(const std::string&) override {}
  void writeAudio(const float*, int frames, int, double) override {
    // The pause on every write keeps the encoder behind the mixer, so sound would be lost if
    // mixing did not wait for room.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    *frames_ += frames;
  }
  void writeFrame(const std::uint8_t*, std::int64_t) override {}
  void close() override {}
  void abandon() noexcept override {}

 private:
  std::shared_ptr<std::atomic<long>> frames_;
};

// Sound only, 48 kHz stereo, with the counting sink in place of a real encoder. The sink ignores
// the path it is given, so no file is written.
class SlowRecorder final : public Recorder {
 public:
  explicit SlowRecorder(std::shared_ptr<std::atomic<long>> frames)
      : Recorder(RecordingFormat{0, 0, 0.0, 48000, 2, 0, 0.0, 0}, "unused",
                 std::make_unique<SlowSink>(std::move(frames))) {}
};

TEST(ListenerFeed, ALongFrameWithoutASoundCardRecordsAllItsSound) {
  auto engine = AudioEngine::create(AudioEngine::Options{48000, 2, false});
  ASSERT_NE(engine, nullptr);
  ASSERT_FALSE(engine->usesSoundCard());
  Runtime runtime;
  runtime.setAudioEngine(engine);  // mixed by hand below, not by frames
  auto* listener = runtime.createObject("Listener")->add<AudioListener>();
  auto received = std::make_shared<std::atomic<long>>(0);
  auto recorder = std::make_shared<SlowRecorder>(received);
  auto feed = std::make_unique<ListenerFeed>(recorder, std::make_shared<SteppedClock>(), listener);
  // Three times what the recorder's ring holds, mixed at once as one 30-second step mixes it.
  constexpr long kFrames = 30L * 48000;
  // Mixes 30 * 48000 = 1,440,000 frames in a single call, while the ring holds a third of that,
  // 480,000. The exact count checked below fails on lost and on repeated sound alike.
  engine->pullForFrame(30.0);
  feed->dispose();
  auto result = recorder->finish();
  ASSERT_TRUE(test::waitFor(result));
  EXPECT_EQ(received->load(), kFrames);
}

class CameraFeedTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  // One headless context serves the whole suite. release() gives up the owning pointer, so the
  // context stays alive until the process ends.
  static void SetUpTestSuite() {
    if (!context_) context_ = GraphicsContext::createHeadless().release();
  }

  void SetUp() override {
    ASSERT_NE(context_, nullptr) << "no headless GL context";
    context_->makeCurrent();
    renderer = std::make_unique<Renderer>(*context_);
    SceneObject* eye = runtime.createObject("Camera");
    eye->setPosition({0, 0, -10});
    camera = eye->add<Camera>();
    // Red with little green, so the green channel tells the background (0.05 * 255, about 13) from
    // the white band (255).
    camera->setClearColor({0.8f, 0.05f, 0.05f, 1});
    // A thick white band across the top half: shows the picture arrives the right way up.
    auto* band = runtime.createObject("Band")->add<LineStroke>();
    band->setPoints(std::vector<glm::vec3>{{-20, 2.5f, 0}, {20, 2.5f, 0}});
    band->setWidth(2.0f);
    auto material = Material::create("Band");
    material->setColor(Material::kColor, {1, 1, 1, 1});
    band->setMaterial(material);
  }
  // The feeds are locals of the test bodies and hold this renderer as a raw pointer; they are gone
  // by the time this runs.
  void TearDown() override { renderer.reset(); }

  // Steps a 60 fps frame loop with the recording's clock following it.
  void runFrames(SteppedClock& clock, int frames) {
    // The clock advances after the step, so the first frame is stamped 0 and the sixtieth 59/60.
    // Advancing first would stamp the sixtieth 1.0, already the start of a 25th slot at 24 fps.
    for (int i = 0; i < frames; ++i) {
      runtime.step(1.0 / 60);
      clock.advance(1.0 / 60);
    }
  }

  test::DataDirScope data;
  Runtime runtime;
  std::unique_ptr<Renderer> renderer;
  Camera* camera = nullptr;

 private:
  static inline GraphicsContext* context_ = nullptr;
};

TEST_F(CameraFeedTest, RendersTheCamerasAtTheRecordersSizeAndRate) {
  auto recorder =
      std::make_shared<MovieRecorder>(kWidth, kHeight, 24.0f, 48000, 2, 400000, 2, 128000);
  auto clock = std::make_shared<SteppedClock>();
  runFrames(*clock, 10);  // before the feed: not recorded
  // The ten frames above moved the clock to 10/60 s; the recording's time has to start from zero.
  clock->set(0.0);
  auto feed =
      std::make_unique<CameraFeed>(recorder, clock, std::vector<Camera*>{camera}, renderer.get());
  runFrames(*clock, 60);  // 1 s
  feed->dispose();
  feed->dispose();
  runFrames(*clock, 10);  // after disposal: not recorded either
  // Sixty frames at 60 fps span one second, which holds 24 pictures at the recorder's rate; the
  // ten frames on either side add none.
  EXPECT_EQ(feed->framesDelivered(), 24);

  auto result = recorder->finish();
  ASSERT_TRUE(test::waitFor(result));
  ASSERT_TRUE(result->succeeded()) << result->error();
  const auto file = test::probeMedia(result->path());
  ASSERT_TRUE(file.find("h264"));
  EXPECT_EQ(file.find("h264")->packets, 24);
  EXPECT_EQ(file.find("h264")->width, kWidth);
  EXPECT_EQ(file.find("h264")->height, kHeight);

  int w = 0, h = 0;
  const auto picture = test::decodeVideoFrame(result->path(), 5, &w, &h);
  ASSERT_EQ(picture.size(), std::size_t(kWidth) * kHeight * 4);
  // Four bytes per pixel with row 0 at the top. OpenGL reads rows from the bottom up, so a picture
  // left unflipped would put the band in the lower half and fail the checks below.
  auto at = [&](int x, int y) { return &picture[(std::size_t(y) * w + x) * 4]; };
  const std::uint8_t* top = at(kWidth / 2, kHeight / 4);
  const std::uint8_t* bottom = at(kWidth / 2, kHeight * 3 / 4);
  EXPECT_GT(top[1], 200) << "the white band belongs at the top";
  EXPECT_GT(bottom[0], 150);
  EXPECT_LT(bottom[1], 60) << "the clear colour belongs at the bottom";
}

TEST_F(CameraFeedTest, ASoundOnlyRecorderTakesNoPictures) {
  auto recorder = std::make_shared<WaveRecorder>(48000, 2);
  auto clock = std::make_shared<SteppedClock>();
  CameraFeed feed(recorder, clock, {camera}, renderer.get());
  // The feed counts as disposed straight from its constructor, because a wave recorder has no use
  // for pictures; stepping frames afterwards must deliver nothing.
  EXPECT_TRUE(feed.disposed());
  runFrames(*clock, 5);
  EXPECT_EQ(feed.framesDelivered(), 0);
  recorder->cancel();
}

}  // namespace
}  // namespace orbitone
