#include "platform/audio/AudioDecoder.h"

#include "platform/audio/AudioDemuxer.h"
#include "platform/audio/AudioFileSession.h"
#include "platform/audio/FallbackDecode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/audio/AudioDecoderLog.h"
#include "platform/audio/SongProblem.h"
#include "platform/core/Log.h"
#include "platform/storage/FileSystem.h"

namespace orbitone {

namespace {

// Decoded float samples kept in advance per byte of the file. A header's length claim is
// believed only this far: a 128 kbit/s MP3 needs about 5.5, PCM files less than one, and a
// damaged header claiming hours in a small file reserves little.
constexpr std::int64_t kReservedSamplesPerFileByte = 6;

std::string ffmpegError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// A stream whose header promises far more audio than the data holds has been cut short.
bool shortOfDeclared(std::int64_t decodedFrames, std::int64_t declaredFrames) {
  if (declaredFrames <= 0) return false;
  const double slack = std::max(4096.0, 0.02 * static_cast<double>(declaredFrames));
  return static_cast<double>(decodedFrames) + slack < static_cast<double>(declaredFrames);
}

bool cancelled(const std::atomic<bool>* cancel) {
  return cancel && cancel->load(std::memory_order_relaxed);
}

std::atomic<double> gStreamedSongSeconds{kStreamedSongSeconds};

DecodeResult decode(const std::string& path, AudioType type, const std::string& clipName,
                    std::atomic<float>* progress, const std::atomic<bool>* cancel,
                    const StreamHandOver* handOver) {
  const std::string name = fs::fileName(path);
  AudioFileSession session;
  // Where FFmpeg refuses a file another decoder may read it; its reason stands if none does.
  auto orFallback = [&](std::string error) -> DecodeResult {
    // Opened, nothing decoded (no problem of its opening), or refused for what it holds.
    const SongProblem problem = session.problem();
    if (problem != SongProblem::None && !problemOfContent(problem))
      return {nullptr, std::move(error), {}};
    if (auto result = decodeWithFallback(path, type, clipName, progress, cancel)) return *result;
    return {nullptr, std::move(error), {}};
  };
  // A count that goes on past the hand-over must not have its reads interrupted by the cancel
  // of a request that has already ended.
  const std::atomic<bool>* readsStop = handOver && handOver->stop ? handOver->stop : cancel;
  if (std::string error = session.open(path, type, readsStop); !error.empty())
    return orFallback(std::move(error));
  AVFormatContext* format = session.format();
  AVCodecContext* codec = session.codec();
  AVStream* stream = session.stream();

  // A length the container states (a frame count in the header, the data size of a PCM file,
  // the last timestamp) tells a cut-off file; a length guessed from the bit rate does not, as
  // a variable-rate file without a frame count shows.
  const bool lengthStated = format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE;
  const auto declaredSeconds = [&]() -> double {
    if (stream->duration > 0 && stream->time_base.den > 0)
      return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    if (format->duration > 0) return static_cast<double>(format->duration) / AV_TIME_BASE;
    return 0.0;
  }();

  const std::int64_t fileSize = format->pb ? avio_size(format->pb) : -1;
  // A long file is counted, not kept: its samples are dropped as they decode, leaving its exact
  // length and the marks a reader needs to start anywhere in it. A file whose header
  // understates its length turns to counting once it has decoded that much, so the marks are
  // kept from the start (a few hundred for a song of minutes).
  const double streamedSeconds = streamedSongSeconds();
  bool streaming = declaredSeconds > streamedSeconds;
  auto map = std::make_shared<ClipStreamMap>();
  map->path = path;
  map->type = type;
  std::int64_t countedFrames = 0;  // frames decoded and dropped (streaming)
  std::vector<float> samples;
  if (!streaming && codec->sample_rate > 0 && codec->ch_layout.nb_channels > 0 &&
      declaredSeconds > 0.0) {
    const double claimed =
        declaredSeconds * codec->sample_rate * std::min(codec->ch_layout.nb_channels, 2);
    const double believed =
        fileSize > 0 ? static_cast<double>(fileSize) * kReservedSamplesPerFileByte : 0.0;
    samples.reserve(static_cast<std::size_t>(std::min(claimed, believed)));
  }
  auto decodedSoFar = [&]() -> std::int64_t {
    const int channels = session.converter().outChannels();
    return countedFrames +
           (channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0);
  };
  auto dropCounted = [&] {
    if (!streaming) return;
    countedFrames = decodedSoFar();
    samples.clear();
  };
  auto streamIfLong = [&] {
    const int rate = session.converter().outRate();
    if (streaming || rate <= 0 ||
        static_cast<double>(decodedSoFar()) <= streamedSeconds * static_cast<double>(rate))
      return;
    streaming = true;
    dropCounted();
    samples.shrink_to_fit();
  };

  // Handed over once its first sound decoded: the clip plays while the count goes on.
  ClipRef early;
  const bool handsOver = handOver && handOver->start && streaming;
  auto handOverIfReady = [&] {
    const int rate = session.converter().outRate();
    const int channels = session.converter().outChannels();
    if (early || !handsOver || rate <= 0 || channels <= 0 || decodedSoFar() == 0) return;
    early = std::make_shared<AudioClip>(clipName, channels, rate,
                                        static_cast<std::int64_t>(declaredSeconds * rate),
                                        std::make_shared<ClipStreamMap>(*map), false);
    if (progress) progress->store(1.0f, std::memory_order_relaxed);
    handOver->start(early);
    progress = nullptr;
    cancel = handOver->stop;
  };
  auto unwanted = [&] { return early && handOver->wanted && !handOver->wanted(early); };

  int goodPackets = 0;
  int badPackets = 0;
  int badSinceGood = 0;  // failures after the last packet that decoded: a damaged tail
  bool readFailed = false;
  int packetsSinceMark = 0;
  std::int64_t furthestPosition = -1;

  for (;;) {
    if (cancelled(cancel) || unwanted()) return {nullptr, AudioFileSession::kCancelled, {}};
    int rc = session.readPacket();
    if (rc == AVERROR_EOF) break;
    AVPacket& packet = session.packet();
    if (rc < 0) {
      if (cancelled(cancel)) return {nullptr, AudioFileSession::kCancelled, {}};
      if (goodPackets > 0) {
        readFailed = true;
        break;
      }
      logDebug("decoder: " + name + ": reading failed: " + ffmpegError(rc));
      return orFallback(session.describe(session.noSoundReason()));
    }
    if (session.packetIsAudio()) {
      // Only a packet at a byte position no earlier packet reached can be found again by it.
      const bool findable = packet.pos > furthestPosition;
      if (packet.pos > furthestPosition) furthestPosition = packet.pos;
      if (findable && ++packetsSinceMark >= ClipStreamMap::kPacketsPerMark) {
        packetsSinceMark = 0;
        map->marks.push_back({packet.pos, packet.pts, decodedSoFar()});
      }
      if (!session.decodePacket(samples)) {
        ++badPackets;
        ++badSinceGood;
      } else {
        ++goodPackets;
        badSinceGood = 0;
      }
      dropCounted();
      streamIfLong();
      handOverIfReady();
      if (progress && fileSize > 0 && packet.pos >= 0)
        progress->store(
            std::clamp(static_cast<float>(packet.pos) / static_cast<float>(fileSize), 0.0f, 0.99f),
            std::memory_order_relaxed);
    }
    av_packet_unref(&packet);
  }
  // A read interrupted by the cancel can end as the end of the file: say what really happened.
  if (cancelled(cancel)) return {nullptr, AudioFileSession::kCancelled, {}};
  session.decodePacket(samples, true);
  session.drain(samples);

  const int channels = session.converter().outChannels();
  const std::int64_t decodedFrames = decodedSoFar();
  if (decodedFrames == 0) {
    logDebug("decoder: " + name + ": nothing decoded from " + std::to_string(badPackets) +
             " packets" + (session.file().gaveUp() ? ", given up" : ""));
    return orFallback(session.describe(session.noSoundReason()));
  }
  if (badPackets > goodPackets) {
    logDebug("decoder: " + name + ": " + std::to_string(badPackets) + " bad packets, " +
             std::to_string(goodPackets) + " good");
    return orFallback(session.describe(SongProblem::NoAudio));
  }

  const int rate = session.converter().outRate();
  const auto declaredFrames = static_cast<std::int64_t>(declaredSeconds * rate);
  std::string warning;
  if (readFailed || badSinceGood > 0 || session.file().gaveUp() ||
      (lengthStated && shortOfDeclared(decodedFrames, declaredFrames)))
    warning = cutShortWarning(name, static_cast<double>(decodedFrames) / rate);

  if (progress) progress->store(1.0f, std::memory_order_relaxed);
  if (early) {
    map->marks.shrink_to_fit();
    early->settleLength(decodedFrames, std::move(map));
    return {early, {}, std::move(warning)};
  }
  if (streaming) {
    map->marks.shrink_to_fit();
    return {std::make_shared<AudioClip>(clipName, channels, rate, decodedFrames, std::move(map)),
            {},
            std::move(warning)};
  }
  samples.shrink_to_fit();
  return {std::make_shared<AudioClip>(clipName, channels, rate, std::move(samples)),
          {},
          std::move(warning)};
}

}  // namespace

void setStreamedSongSeconds(double seconds) {
  gStreamedSongSeconds.store(seconds, std::memory_order_relaxed);
}

double streamedSongSeconds() {
  return gStreamedSongSeconds.load(std::memory_order_relaxed);
}

DecodeResult decodeAudioFile(const std::string& path, AudioType type, const std::string& clipName,
                             std::atomic<float>* progress, const std::atomic<bool>* cancel,
                             const StreamHandOver* handOver) {
  routeMediaLibraryMessagesToLog();
  MediaLibraryMessageLimit limit;
  try {
    return decode(path, type, clipName, progress, cancel, handOver);
  } catch (const std::bad_alloc&) {
    return {nullptr, songProblemText(SongProblem::TooLarge, fs::fileName(path)), {}};
  } catch (const std::exception& e) {
    logWarning("decoder: " + fs::fileName(path) + ": " + e.what());
    return {nullptr, songProblemText(SongProblem::NoAudio, fs::fileName(path)), {}};
  } catch (...) {
    return {nullptr, songProblemText(SongProblem::NoAudio, fs::fileName(path)), {}};
  }
}

AudioType audioTypeForName(const std::string& name) {
  static const std::string kMp3 = ".mp3";
  if (name.size() < kMp3.size()) return AudioType::Unknown;
  for (std::size_t i = 0; i < kMp3.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - kMp3.size() + i])) != kMp3[i])
      return AudioType::Unknown;
  return AudioType::MPEG;
}

const AVInputFormat* demuxerFor(AudioType type) {
  switch (type) {
    case AudioType::MPEG:
      return av_find_input_format("mp3");
    case AudioType::WAV:
      return av_find_input_format("wav");
    case AudioType::OGGVORBIS:
      return av_find_input_format("ogg");
    case AudioType::AIFF:
      return av_find_input_format("aiff");
    case AudioType::Unknown:
      break;
  }
  return nullptr;
}

}  // namespace orbitone
