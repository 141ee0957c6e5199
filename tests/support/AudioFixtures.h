#pragma once
// Audio made and measured at test time: MP3 and WAV files written with FFmpeg's encoders, the
// mixer's real output rendered offline, and spectral measures of that output.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/ClipLoader.h"
#include "platform/core/Runtime.h"

namespace orbitone::test {

// A headless mixer (no HRTF) made the mixer of `runtime`, as the app core does for every run.
std::shared_ptr<AudioEngine> attachMixer(Runtime& runtime);

// Interleaved float samples encoded as MP3 (libmp3lame, `bitRate` bit/s), exactly as long as
// the samples. Returns false (with a test failure) if encoding fails.
bool writeMp3(const std::string& path, const std::vector<float>& interleaved, int channels,
              int sampleRate, int bitRate = 192000);
// A sine tone at `amplitude` (full scale 1) encoded as MP3 (see writeMp3).
bool writeToneMp3(const std::string& path, double freqHz, double seconds, int sampleRate = 44100,
                  int channels = 2, double amplitude = 0.5, int bitRate = 192000);
// Interleaved float samples written as 16-bit PCM WAV.
bool writeWav(const std::string& path, const std::vector<float>& interleaved, int channels,
              int sampleRate);
// A sine tone as interleaved float samples (every channel the same).
std::vector<float> makeTone(double freqHz, double seconds, int sampleRate, int channels,
                            double amplitude = 0.5);

// Left and right sweeping apart from `lowHz` and back, with a little noise: every frame
// differs from its neighbours, so samples read from the wrong place show.
std::vector<float> makeSweep(double seconds, int sampleRate, int channels, double lowHz = 200.0);

// Songs longer than `seconds` are streamed while this lives (the process setting restored
// after).
class StreamSongsLongerThan {
 public:
  explicit StreamSongsLongerThan(double seconds) : before_(streamedSongSeconds()) {
    setStreamedSongSeconds(seconds);
  }
  ~StreamSongsLongerThan() { setStreamedSongSeconds(before_); }
  StreamSongsLongerThan(const StreamSongsLongerThan&) = delete;
  StreamSongsLongerThan& operator=(const StreamSongsLongerThan&) = delete;

 private:
  double before_;
};

// One channel of interleaved samples.
std::vector<float> channelOf(const std::vector<float>& interleaved, int channels, int channel);
double rms(const std::vector<float>& mono);
// Strongest frequency (Hz) of a mono signal, from a Hann-windowed FFT with interpolation.
double peakFrequency(const std::vector<float>& mono, int sampleRate);
// Energy of a mono signal between lowHz and highHz (sum of squared FFT magnitudes, scaled so a
// band holding all of a signal's energy reads about mean(x^2)).
double bandEnergy(const std::vector<float>& mono, int sampleRate, double lowHz, double highHz);

// Loads a clip through the real loader, polling as the frame loop would (gives up after 30 s).
inline std::shared_ptr<ClipLoadRequest> loadAndWait(const std::string& url,
                                                    AudioType type = AudioType::Unknown) {
  auto request = ClipLoader::load(url, type);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!request->done() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return request;
}

// Steps `runtime` (with an attached engine) for `seconds` and returns every block the engine
// rendered meanwhile, interleaved.
inline std::vector<float> renderSeconds(AudioEngine& engine, Runtime& runtime, double seconds,
                                        double dt = 1.0 / 60.0) {
  std::vector<float> out;
  out.reserve(static_cast<std::size_t>((seconds + 1.0) * engine.sampleRate() * engine.channels()));
  AudioTap tap = engine.addTap([&out](const float* samples, int frames, int channels) {
    out.insert(out.end(), samples, samples + static_cast<std::size_t>(frames) * channels);
  });
  const int steps = static_cast<int>(seconds / dt + 0.5);
  for (int i = 0; i < steps; ++i) runtime.step(dt);
  tap.reset();
  return out;
}

// Renders `seconds` straight from the engine, without a frame loop (poses synced once).
inline std::vector<float> renderSeconds(AudioEngine& engine, double seconds) {
  engine.syncFromObjects();
  std::vector<float> out(static_cast<std::size_t>(seconds * engine.sampleRate()) *
                         engine.channels());
  engine.render(out.data(), static_cast<int>(out.size() / engine.channels()));
  return out;
}

}  // namespace orbitone::test
