// `runRender`: one stage a step, each printing why it failed. The stages share a `RenderJob`.
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "analysis/AudioPeer.h"
#include "analysis/AudioPeerTan.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLoader.h"
#include "platform/audio/LoudnessMeter.h"
#include "platform/audio/TruePeakLimiter.h"
#include "platform/core/Runtime.h"
#include "platform/media/MovieSink.h"
#include "platform/media/Recorder.h"
#include "platform/media/RecordingResult.h"
#include "platform/media/RecordingSession.h"
#include "platform/media/SoundFileRecorder.h"
#include "platform/media/SoundFileSink.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"
#include "player/Script.h"
#include "recording/ScriptRecordingSettings.h"
#include "render/RenderCommand.h"
#include "render/RenderLoudness.h"
#include "render/RenderOutput.h"
#include "render/RenderProgress.h"
#include "render/RenderScratch.h"
#include "render/RenderSongs.h"
#include "render/WrittenPeak.h"
#include "screen/AppCore.h"
#include "screen/ScreenVisualSets.h"
#include "spatial/ReverbController.h"

namespace orbitone {

using Clock = std::chrono::steady_clock;

namespace {

// A song that was read up front loads again within this much wall time; one that does not has
// gone missing during the run.
constexpr double kSongLoadSeconds = 60.0;

constexpr double kScreenStepSeconds = 1.0 / 60.0;

constexpr int kRenderAudioBitRate = 256000;

// Takes of a render whose written true peak went over the promise, the first included.
constexpr int kMostRenderTakes = 3;

// The process-wide switches a run sets, taken back on every way out: the data folder is the
// run's scratch folder (so the user's stored playlists are neither played nor written), and
// movies take the fast sound coder.
class RunSwitches {
 public:
  explicit RunSwitches(const std::string& dataDir) : streamedBefore_(streamedSongSeconds()) {
    DataFolders::setDataDir(dataDir);
    MovieSink::useFastAudioCoder(true);
    // A render plays one song at a time, with no gapless hand-over to keep whole clips for:
    // every song but a short one streams, so any song renders in little memory.
    setStreamedSongSeconds(std::min(streamedBefore_, kRenderStreamedSongSeconds));
  }
  ~RunSwitches() {
    setStreamedSongSeconds(streamedBefore_);
    MovieSink::useFastAudioCoder(false);
    DataFolders::setDataDir("");
  }
  RunSwitches(const RunSwitches&) = delete;
  RunSwitches& operator=(const RunSwitches&) = delete;

 private:
  static constexpr double kRenderStreamedSongSeconds = 60.0;
  double streamedBefore_;
};

// What the stages of one run share.
struct RenderJob {
  const RenderOptions& options;
  const std::string& scratch;
  const RenderPlaylist& playlist;
  AppCore& core;
  Script& script;
  AudioSource& source;
};

AppCore::Options coreOptions(const RenderOptions& options) {
  AppCore::Options core;
  core.audio.device = AudioEngine::Device::Headless;
  // Frames are drawn on the CPU straight into the encoder's planes: no GPU needed, and faster
  // than a software GL rasteriser by several times.
  core.cpuPictures = !options.audioOnly;
  if (options.orbitSpeedSet) core.screen.orbit.speed = options.orbitSpeed;
  return core;
}

// Steps frames with short pauses until `done` holds or `seconds` of wall time pass: loading
// happens on worker threads in wall time.
bool stepUntil(Runtime& runtime, const std::function<bool()>& done, double seconds) {
  auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    runtime.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The screen loads at the run's frame rate, then takes the size, the look and the room asked for.
void setUpScreen(const RenderJob& job) {
  const RenderOptions& options = job.options;
  Runtime& runtime = job.core.runtime();
  ScreenParts& parts = job.core.screen();
  // The screen steps 60 times a second as in the window, whatever the file's frame rate: the
  // recording keeps the pictures its rate asks for, so a 24 fps render moves as the app does.
  runtime.clock().setSteppedDt(kScreenStepSeconds);
  runtime.step();  // the screen loads: start-up
  // A render is usually several songs mastered apart: each lights the screen in its own
  // measure unless the app's rule (one scale for the whole session) is asked for.
  if (options.audioOnly) {
    // No picture is made: nothing looks at the spectrum, so neither it nor the visuals run.
    if (parts.visuals) parts.visuals->setActive(false);
    if (parts.audioPeer) parts.audioPeer->object().parent()->setActive(false);
  }
  if (parts.audioPeer) parts.audioPeer->followSongLoudness = options.visualGainPerSong;
  if (parts.audioPeerTan) parts.audioPeerTan->followSongLoudness = options.visualGainPerSong;
  // The app's resolution rows stop at 2048x1152; a render takes any size it is given.
  // Creators upload renders: the sound gets the bit rate upload sites ask for, which also keeps
  // the sound coder's overshoot over a limited master to a few tenths of a dB (at 128 kbit/s,
  // the app's rate, it was up to 2 dB).
  job.script.AudioBitrate = kRenderAudioBitRate;
  job.script.setRecordingFormat({.width = options.width,
                                 .height = options.height,
                                 .frameRate = options.fps,
                                 .videoBitRate = renderVideoBitRate(options)});
  if (!options.visual.empty() || options.preset > 0) {
    const VisualSet set = visualSetFromName(options.visual.empty() ? "lines" : options.visual)
                              .value_or(VisualSet::KochLines);
    runtime.step();  // what the switcher turned on at start-up sets itself up first
    showVisualSet(parts.visualSets, set);
    runtime.step();  // and so does the chosen set, before its preset is applied
    if (options.preset > 0) applyVisualPreset(parts.visualSets, set, options.preset);
  }
  if (!options.reverb.empty()) {
    for (const auto& op : ReverbController::operations())
      if (strcasecmp(std::string(op.name).c_str(), options.reverb.c_str()) == 0)
        (parts.reverb->*op.call)();
  }
}

// The scratch folder has no stored playlists, so the list is exactly the songs given. False
// when the first song does not load.
bool startSongs(const RenderJob& job) {
  std::vector<std::string> paths;
  for (const ReadableSong& song : job.playlist.songs) paths.push_back(song.path);
  job.script.playSongs(paths);
  const std::string& firstName = job.playlist.songs.front().name;
  AudioSource& source = job.source;
  if (stepUntil(
          job.core.runtime(), [&] { return source.clip() && source.clip()->name() == firstName; },
          kSongLoadSeconds))
    return true;
  std::fprintf(stderr, "orbitone: the first song did not load\n");
  return false;
}

// The song starts over at the level the app records at, as its own recording does, at the pitch
// asked for.
void playFromTheTop(const RenderJob& job) {
  AudioSource& source = job.source;
  source.stop();
  source.setTime(0.0f);
  source.setVolume(script_recording::kVolumeWhileRecording);
  source.setPitch(job.options.pitch);
  source.play();
}

// The mix alone into the kind of file OUT names: no picture track, nothing rendered.
std::shared_ptr<RecordingSession> startSoundRecording(const RenderJob& job) {
  playFromTheTop(job);
  const AudioEngine& audio = *job.core.audio();
  auto sound = std::make_shared<SoundFileRecorder>(
      job.scratch + "/sound" + SoundFileSink::kindOf(job.options.output), audio.sampleRate(),
      audio.speakerMode(), script_recording::kSoundAudioBitRate);
  sound->setTags(renderTags(job.playlist.songs, job.options.title));
  // The song was set up above as the render wants it: the session changes nothing.
  return RecordingSession::start({.runtime = &job.core.runtime(),
                                  .listener = job.core.screen().listener,
                                  .recorder = std::move(sound),
                                  .playback = {}});
}

// The player's own video recording, at the pitch asked for rather than the app's recording lift.
std::shared_ptr<RecordingSession> startVideoRecording(const RenderJob& job) {
  job.script.StartVideoRecord();
  std::shared_ptr<RecordingSession> session = job.script.videoFlow().session();
  job.source.setPitch(job.options.pitch);
  if (session) session->recorder()->setTags(renderTags(job.playlist.songs, job.options.title));
  return session;
}

struct PlayedThrough {
  bool stalled = false;      // a song stopped loading: what was recorded stops short
  bool failedEarly = false;  // the recorder gave up (or never was) before the songs ended
  int stalledSong = 0;       // the song that did not load
};

// Steps until the last song ends, telling the progress as it goes. Without a recording (a pass
// that only listens) it runs to the end all the same.
PlayedThrough playThrough(const RenderJob& job, Recorder* recorder, RenderProgress* progress,
                          bool listenOnly = false) {
  const std::vector<ReadableSong>& songs = job.playlist.songs;
  const int songCount = static_cast<int>(songs.size());
  AudioSource& source = job.source;
  Runtime& runtime = job.core.runtime();
  // The player keeps its handlers for good, past this pass: the handler shares the index
  // instead of pointing into this call's frame.
  const auto chosenIndex = std::make_shared<int>(job.script.currentSongIndex());
  job.script.onSongChosen([chosenIndex](int index) { *chosenIndex = index; });
  const int& chosen = *chosenIndex;

  PlayedThrough played;
  auto lastProgress = Clock::now();
  float lastTime = -1.0f;
  double doneSeconds = 0.0;  // song time of songs finished so far
  int previous = chosen;
  bool reachedLast = false;
  while (listenOnly || (recorder && !recorder->result()->done())) {
    // The next song decodes in wall time; stepping meanwhile would record that time as a gap
    // between the songs (the faster the frames, the longer), so wait for it instead.
    if (const auto& load = job.script.pendingLoad(); load && !load->done()) load->wait();
    if (const auto& next = job.script.followingLoad(); next && !next->done()) next->wait();
    runtime.step();
    // Give the encoder room: a render runs faster than real time, a recording must not.
    if (recorder) recorder->waitForRoom();
    if (chosen != previous) {
      if (previous >= 0 && previous < songCount)
        doneSeconds += songs[static_cast<std::size_t>(previous)].seconds;
      // Repeat-all wraps to the first song after the last: the run is over.
      if (reachedLast && chosen == 0) break;
      previous = chosen;
    }
    const bool onLast =
        source.clip() && source.clip()->name() == songs.back().name && chosen == songCount - 1;
    if (onLast) reachedLast = true;
    if (onLast && source.time() >= static_cast<float>(source.clip()->lengthSeconds()) - 1e-3f)
      break;
    const auto now = Clock::now();
    if (source.isPlaying() && source.time() != lastTime) {
      lastTime = source.time();
      lastProgress = now;
    } else if (now - lastProgress > std::chrono::duration<double>(kSongLoadSeconds)) {
      played.stalled = true;
      played.stalledSong = std::clamp(chosen, 0, songCount - 1);
      break;
    }
    if (progress) progress->update(doneSeconds + source.time());
  }
  played.failedEarly = !listenOnly && (!recorder || recorder->result()->done());
  return played;
}

// Waits for the encoder (frames go on, so the player's own finishing steps run), then moves the
// file to OUT. Returns the exit code.
int finishRender(Runtime& runtime, RecordingSession* session, const RenderOptions& options,
                 bool midLine) {
  std::optional<RecordingSession::Outcome> outcome;
  if (session) session->onFinished([&outcome](const auto& finished) { outcome = finished; });
  while (session && !outcome) {
    runtime.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!outcome || !outcome->succeeded()) {
    std::fprintf(stderr, "%sorbitone: the recording failed: %s; nothing rendered\n",
                 midLine ? "\n" : "",
                 outcome && !outcome->error.empty() ? outcome->error.c_str() : "no recorder");
    return 1;
  }
  const std::string& out = options.output;
  if (std::string why = placeOutput(outcome->path, out, options.replace); !why.empty()) {
    std::fprintf(stderr, "orbitone: cannot move %s to %s: %s\n", outcome->path.c_str(), out.c_str(),
                 why.c_str());
    return 1;
  }
  std::printf("orbitone: wrote %s (%.1f s)\n", out.c_str(), mediaSeconds(out));
  return 0;
}

int recordSongsThrough(const RenderJob& job);

// Records the songs from the first to the end of the last and writes OUT. Returns the exit code.
// With a loudness gain the mix goes through it and the limiter, and `written` gets what the
// file's sound measures.
int recordSongs(const RenderJob& job, std::optional<double> gainDb = std::nullopt,
                MixLoudness* written = nullptr,
                double ceilingDb = RenderLoudnessPlan::kLossyCeilingDb) {
  AudioEngine& audio = *job.core.audio();
  TruePeakLimiter limiter(audio.sampleRate(), audio.channels(), {.ceilingDb = ceilingDb});
  LoudnessMeter meter(audio.sampleRate(), audio.channels());
  AudioTap measuring;
  if (gainDb) {
    limiter.setGainDb(*gainDb);
    // The file starts without a step even when the song starts on a hit (5 ms, inaudible).
    limiter.fadeIn(audio.sampleRate() / 200);
    audio.setOutputLimiter(&limiter);
    measuring = audio.addTap([&meter](const float* s, int frames, int) { meter.add(s, frames); });
  }
  struct TakeLimiterOff {
    AudioEngine& audio;
    AudioTap& tap;
    ~TakeLimiterOff() {
      tap.reset();
      audio.setOutputLimiter(nullptr);
    }
  } takeOff{audio, measuring};
  const int exitCode = recordSongsThrough(job);
  if (written) *written = {meter.integratedLufs(), meter.truePeakDb()};
  return exitCode;
}

// The mix of every song through the stage the render uses, heard and measured but neither drawn
// nor written: a screen of its own, sound only. With `gainDb`, through the render's limiter.
std::optional<MixLoudness> measureMix(const RenderOptions& options, const std::string& scratch,
                                      const RenderPlaylist& playlist,
                                      std::optional<double> gainDb) {
  RenderOptions soundOnly = options;
  soundOnly.audioOnly = true;
  AppCore core(coreOptions(soundOnly));
  if (!core.audio()) return std::nullopt;
  const RenderJob job{.options = soundOnly,
                      .scratch = scratch,
                      .playlist = playlist,
                      .core = core,
                      .script = *core.screen().script,
                      .source = *core.screen().songSource};
  setUpScreen(job);
  if (!startSongs(job)) return std::nullopt;
  AudioEngine& audio = *core.audio();
  TruePeakLimiter limiter(audio.sampleRate(), audio.channels(),
                          {.ceilingDb = RenderLoudnessPlan::ceilingFor(job.options.output)});
  if (gainDb) {
    limiter.setGainDb(*gainDb);
    audio.setOutputLimiter(&limiter);
  }
  LoudnessMeter meter(audio.sampleRate(), audio.channels());
  playFromTheTop(job);
  AudioTap tap = audio.addTap([&meter](const float* s, int frames, int) { meter.add(s, frames); });
  const PlayedThrough played = playThrough(job, nullptr, nullptr, true);
  tap.reset();
  audio.setOutputLimiter(nullptr);
  if (played.stalled) return std::nullopt;
  return MixLoudness{meter.integratedLufs(), meter.truePeakDb()};
}

// The gain that brings the mix to the loudness asked for: the plain mix measured, then once
// through the limiter, corrected once more when the limiter took too much. Nothing when the mix
// cannot be measured (silence, or a song that no longer loads); `plain` gets the first measure.
std::optional<double> loudnessGain(const RenderOptions& options, const std::string& scratch,
                                   const RenderPlaylist& playlist, MixLoudness& plain) {
  std::fprintf(stderr, "orbitone: measuring the loudness of the mix\n");
  RenderLoudnessPlan plan(options.loudnessLufs);
  const std::optional<MixLoudness> first = measureMix(options, scratch, playlist, std::nullopt);
  if (!first) return std::nullopt;
  plain = *first;
  std::optional<double> gain = plan.firstGain(plain);
  for (int pass = 0; gain && pass < 2; ++pass) {
    const std::optional<MixLoudness> limited = measureMix(options, scratch, playlist, gain);
    if (!limited) break;
    const std::optional<double> corrected = plan.correctedGain(*gain, *limited);
    if (!corrected) break;
    gain = corrected;
  }
  return gain;
}

struct RenderTakeLoudness {
  double gainDb;
  double ceilingDb;
};

// One take: a fresh core plays the songs from the top into the file. With `loudness`, through
// its gain and the limiter; `written` then gets what was handed to the coder.
int renderTake(const RenderOptions& options, const std::string& scratch,
               const RenderPlaylist& playlist,
               std::optional<RenderTakeLoudness> loudness = std::nullopt,
               MixLoudness* written = nullptr) {
  AppCore core(coreOptions(options));
  if (!core.audio()) {
    std::fprintf(stderr, "orbitone: no audio mixer available\n");
    return 1;
  }
  const RenderJob job{.options = options,
                      .scratch = scratch,
                      .playlist = playlist,
                      .core = core,
                      .script = *core.screen().script,
                      .source = *core.screen().songSource};
  setUpScreen(job);
  if (!startSongs(job)) return 1;
  if (!loudness) return recordSongs(job);
  return recordSongs(job, loudness->gainDb, written, loudness->ceilingDb);
}

int recordSongsThrough(const RenderJob& job) {
  const bool audioOnly = job.options.audioOnly;
  std::shared_ptr<RecordingSession> session =
      audioOnly ? startSoundRecording(job) : startVideoRecording(job);
  RenderProgress progress(job.playlist.totalSeconds);
  const PlayedThrough played =
      playThrough(job, session ? session->recorder().get() : nullptr, &progress);
  if (played.stalled) {
    std::fprintf(stderr, "%sorbitone: %s did not load (see the log above); stopped\n",
                 progress.interactive() ? "\n" : "",
                 job.playlist.songs[static_cast<std::size_t>(played.stalledSong)].name.c_str());
    // What was recorded stops short of the songs given: no output rather than a cut one.
    if (audioOnly)
      session->cancel();
    else
      job.script.CancelRecord();
    return 1;
  }
  if (!played.failedEarly) progress.finished();
  if (audioOnly)
    session->stop();
  else
    job.script.StopVideoRecord();
  return finishRender(job.core.runtime(), session.get(), job.options,
                      progress.interactive() && played.failedEarly);
}

}  // namespace

int runRender(const RenderOptions& given) {
  // Every path given is made absolute once, here: a working folder removed under the run is
  // said plainly instead of failing later, somewhere deep in the run.
  RenderOptions options = given;
  std::string why;
  options.output = fs::absolutePath(given.output, &why);
  if (options.output.empty()) {
    std::fprintf(stderr, "orbitone: cannot write %s: %s; nothing rendered\n", given.output.c_str(),
                 why.c_str());
    return 1;
  }
  if (std::string refused = refusedOutput(options.output, options.replace); !refused.empty()) {
    std::fprintf(stderr, "orbitone: %s; nothing rendered\n", refused.c_str());
    return 1;
  }
  const std::string dataDir = options.dataDir.empty() ? DataFolders::persistent() : options.dataDir;
  const std::string root = fs::absolutePath(dataDir, &why);
  if (root.empty()) {
    std::fprintf(stderr, "orbitone: cannot use %s as the data folder: %s; nothing rendered\n",
                 dataDir.c_str(), why.c_str());
    return 1;
  }
  RenderScratch scratch(root);
  if (scratch.path().empty()) {
    std::fprintf(stderr, "orbitone: %s\n", scratch.error().c_str());
    return 1;
  }
  const RunSwitches switches(scratch.path());

  const std::optional<RenderPlaylist> playlist = gatherRenderSongs(options, scratch.path());
  if (!playlist) return 1;

  MixLoudness plain{-HUGE_VAL, -HUGE_VAL};
  double gainDb = 0.0;  // a mix that cannot be measured keeps its level, still limited
  if (options.normaliseLoudness)
    gainDb = loudnessGain(options, scratch.path(), *playlist, plain).value_or(0.0);

  if (!options.normaliseLoudness) return renderTake(options, scratch.path(), *playlist);
  // The sound coder's error varies from take to take (where the songs fall in its frames), and
  // now and then lifts the peaks over the promise however far under it the limiter kept them:
  // the written file is measured, and a file over it is rendered again under a lower ceiling.
  double ceilingDb = RenderLoudnessPlan::ceilingFor(options.output);
  MixLoudness written{-HUGE_VAL, -HUGE_VAL};
  for (int take = 1;; ++take) {
    const int exitCode = renderTake(options, scratch.path(), *playlist,
                                    RenderTakeLoudness{gainDb, ceilingDb}, &written);
    if (exitCode != 0) return exitCode;
    const std::optional<double> peak = writtenTruePeakDb(options.output);
    if (peak) written.truePeakDb = *peak;
    const std::optional<double> lower =
        peak ? RenderLoudnessPlan::lowerCeiling(ceilingDb, *peak) : std::nullopt;
    if (!lower || take == kMostRenderTakes) break;
    std::fprintf(stderr,
                 "orbitone: the sound coder lifted the true peak to %.2f dBTP; rendering again "
                 "with the limiter at %.2f dBTP\n",
                 *peak, *lower);
    ceilingDb = *lower;
    options.replace = true;  // what is there now is this run's own first take
  }
  std::printf("orbitone: %s\n", RenderLoudnessPlan::summary(plain, gainDb, written).c_str());
  return 0;
}

}  // namespace orbitone
