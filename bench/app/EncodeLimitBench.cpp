// The encode-only limit of a render and the quality of its encode: the real screen playing the
// demo song is drawn by the CPU renderer into YUV frames first (not timed), then those frames
// and the song's sound go through the render's own encoder settings (timed). Reports the
// multiple of real time the encoder alone reaches and the luma PSNR of the file against the
// frames it was given. Run it as the render runs: taskset -c 0,1 bench_app
// --benchmark_filter=EncodeLimit (bench/render_speed.sh does).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/control/ControlRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/media/MovieRecorder.h"
#include "platform/media/MovieSink.h"
#include "platform/render/CpuRenderer.h"
#include "screen/DemoSong.h"
#include "screen/Screen.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace orbitone {
namespace {

// Draws a stretch of the demo song into memory, then feeds those pictures and the clip's samples
// to a MovieRecorder and times only that second part. BM_EncodeLimit drives it: renderFrames fills
// a Frames, the loop paces it into the recorder, and lumaPsnr decodes the finished file to compare
// it with the same Frames. The order matters, since the file must be finished before it is
// measured and measured before its folder is removed.
constexpr double kFps = 24.0;

struct Frames {
  int width = 0, height = 0;
  std::vector<std::vector<std::uint8_t>> yuv;  // packed Y, U, V
  ClipRef clip;
};

// Plays the song on a headless audio engine with a stepped clock, so every picture is exactly 1/24
// s after the last, however long drawing takes. All pictures stay in memory until the benchmark
// ends.
Frames renderFrames(int width, int height, double seconds, const std::string& folder) {
  Frames frames;
  frames.width = width;
  frames.height = height;
  DevLog::instance().setEchoToStderr(false);
  const std::string song = folder + "/demo.mp3";
  DemoSongOptions demo;
  // One second more than the pictures need, so the song does not end before the last of them: 12 s
  // of video gets a 13 s song.
  demo.seconds = seconds + 1.0;
  ensureDemoSong(song, demo);
  frames.clip = decodeAudioFile(song, AudioType::MPEG, "demo").clip;
  AudioEngine::Options options;
  options.device = AudioEngine::Device::Headless;
  auto engine = AudioEngine::create(options);
  Runtime runtime(FrameClock::Mode::Stepped);
  engine->attach(runtime);
  Input input(runtime);
  ControlRegistry registry;
  ScreenParts parts = buildScreen(runtime, registry);
  runtime.clock().setSteppedDt(1.0 / kFps);
  // This step comes before the clip is set and its picture is not kept; the kept frames start in
  // the loop below.
  runtime.step();
  parts.songSource->setClip(frames.clip);
  parts.songSource->play();
  CpuRenderer renderer;
  // 12 s at 24 fps gives 288 frames, 6 s gives 144.
  const int count = static_cast<int>(seconds * kFps);
  for (int i = 0; i < count; ++i) {
    runtime.step();
    renderer.renderCameras(runtime, width, height);
    std::vector<std::uint8_t> planes(packedYuvSize(width, height));
    renderer.writeYuv(packedYuvPlanes(planes.data(), width, height));
    frames.yuv.push_back(std::move(planes));
  }
  // Detach while the runtime still exists: it was declared after the engine, so it is destroyed
  // first on return.
  engine->detach();
  return frames;
}

// Mean luma PSNR of the file's pictures against the frames.
double lumaPsnr(const std::string& path, const Frames& frames) {
  AVFormatContext* format = nullptr;
  // A file that cannot be opened scores 0.0, the same as one from which no picture was decoded.
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return 0.0;
  avformat_find_stream_info(format, nullptr);
  const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const AVCodec* codec = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
  AVCodecContext* decoder = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar);
  avcodec_open2(decoder, codec, nullptr);
  AVPacket* packet = av_packet_alloc();
  AVFrame* picture = av_frame_alloc();
  double sum = 0.0;
  int compared = 0;
  // Empties the decoder of every picture it has ready. Pictures are paired by position, the nth
  // decoded with the nth source frame, so the score means something only if the file holds the
  // frames in order and without gaps.
  auto take = [&] {
    while (avcodec_receive_frame(decoder, picture) == 0) {
      // Pictures beyond the source frames are still received, so the decoder is drained, but they
      // are not scored.
      if (compared >= static_cast<int>(frames.yuv.size())) continue;
      const std::uint8_t* source = frames.yuv[static_cast<std::size_t>(compared)].data();
      double error = 0.0;
      for (int y = 0; y < frames.height; ++y)
        for (int x = 0; x < frames.width; ++x) {
          // The decoder may pad its rows, so its side steps by linesize, while the source rows are
          // packed at exactly the width. Plane 0 is luma.
          const double d = double(picture->data[0][y * picture->linesize[0] + x]) -
                           source[static_cast<std::size_t>(y) * frames.width + x];
          error += d * d;
        }
      const double mse = error / (double(frames.width) * frames.height);
      // A mean squared error of 6.5 gives 10 * log10(65025 / 6.5), about 40 dB. Identical pictures
      // have no error to divide by, so they count as 99 dB instead of infinity.
      sum += mse > 0 ? 10.0 * std::log10(255.0 * 255.0 / mse) : 99.0;
      ++compared;
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == stream && avcodec_send_packet(decoder, packet) >= 0) take();
    av_packet_unref(packet);
  }
  // A null packet tells the decoder that the input is over, so it releases the pictures it was
  // holding back for reordering. Without it the last ones would be missing from the mean.
  avcodec_send_packet(decoder, nullptr);
  take();
  av_frame_free(&picture);
  av_packet_free(&packet);
  avcodec_free_context(&decoder);
  avformat_close_input(&format);
  // This is the mean of the per-picture decibel values, not the PSNR of the pooled error.
  return compared ? sum / compared : 0.0;
}

void BM_EncodeLimit(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const double seconds = static_cast<double>(state.range(2));
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("orbitone-encode-limit-" + std::to_string(width)))
          .string();
  std::filesystem::create_directories(folder);
  const Frames frames = renderFrames(width, height, seconds, folder);
  // The render's own choices (RenderCommand): bits a pixel by size, the fast AAC coder.
  const double bitsPerPixel = static_cast<long>(width) * height > 1280L * 720L ? 0.16 : 0.14;
  // 640x480 at 0.14 comes to about 1.03 Mbit/s, 1920x1080 at 0.16 to about 7.96 Mbit/s.
  const int bitRate = static_cast<int>(bitsPerPixel * width * height * kFps);
  // The switch is static, not part of one recorder, so it is set before the recorder is made and
  // put back after the loop.
  MovieSink::useFastAudioCoder(true);
  const std::string out = folder + "/encoded.mp4";
  const auto& sound = frames.clip->interleaved();
  const int rate = frames.clip->frequency();
  const int channels = frames.clip->channels();
  double wall = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto recorder = std::make_shared<MovieRecorder>(out, width, height, float(kFps), 48000,
                                                    channels, bitRate, 2.0, 128000);
    recorder->setAudioSourceRate(rate);
    // The cast drops the fraction before the channel count is applied, so a block always holds
    // whole sample frames: 44100 / 24 = 1837.5 becomes 1837, or 3674 values in stereo.
    const std::size_t perFrame = static_cast<std::size_t>(rate / kFps) * channels;
    for (std::size_t i = 0; i < frames.yuv.size(); ++i) {
      // Holds the feed back while the queue is half full or more: with room for 8 frames it waits
      // at 4.
      while (recorder->queuedFrames() * 2 >= recorder->frameBacklogCapacity())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      const double at = double(i) / kFps;
      const std::size_t first = i * perFrame;
      // A block that would run past the end of the sound is left out; the picture is still added.
      if (first + perFrame <= sound.size())
        recorder->addAudio(sound.data() + first, static_cast<int>(perFrame / channels), channels,
                           at);
      // One copy fills all three planes, which relies on the recorder's Y, U and V lying back to
      // back in the same packed layout as the source frame.
      auto paint = [&](const YuvPlanes& planes) {
        std::memcpy(planes.y, frames.yuv[i].data(), frames.yuv[i].size());
      };
      recorder->addYuvFrame(at, paint);
    }
    // finish() only starts the closing of the file. The wait for done() falls inside the timed
    // span, so the frames still queued are counted too.
    auto result = recorder->finish();
    while (!result->done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(wall);
  }
  MovieSink::useFastAudioCoder(false);
  // Uses the time of the last iteration, which is the only one as registered. 12 s encoded in 0.5
  // s reads as 24.
  state.counters["x_real_time"] = seconds / wall;
  state.counters["psnr_y_db"] = lumaPsnr(out, frames);
  state.counters["bit_rate"] = bitRate;
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_EncodeLimit)
    ->Args({640, 480, 12})
    ->Args({1920, 1080, 6})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace orbitone
