#pragma once
// Decodes a whole audio file into interleaved float PCM with FFmpeg. Runs on a worker thread:
// it touches no shared state except the progress and cancel flags it is given.
#include <atomic>
#include <functional>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioType.h"

namespace orbitone {

struct DecodeResult {
  ClipRef clip;         // null on failure
  std::string error;    // empty on success, else one line of songProblemText
  std::string warning;  // set when a clip was made from a file cut short:
                        // "NAME is cut short: playing M:SS"
};

// Songs the container says are longer than this are streamed: the decode counts them at load
// without keeping their samples, and sources read them ahead in blocks as they play, so a
// song of hours plays in little memory. A setting of the process; tests lower it.
inline constexpr double kStreamedSongSeconds = 600.0;
void setStreamedSongSeconds(double seconds);
double streamedSongSeconds();

// Decodes `path` expecting the container `type` (Unknown lets FFmpeg read the kind from the
// content). Mono and stereo files keep their channels; more channels are mixed down to stereo.
// Every frame is converted to the rate and channels of the first one, so a stream whose format
// changes midway (joined files) plays at one rate. A file that ends early gives the audio that
// decodes, with a warning. A file FFmpeg refuses for what it holds is tried with the fallback
// decoders (FallbackStream.h). `progress` (0..1) is updated as the file is read; setting
// `cancel` ends the decode early with an error. Never throws.
// A streamed song need not wait for its count: with `handOver`, once the first sound of a song
// the container says is long has decoded, `start` gets a clip of the container's length
// (`lengthKnown()` false) that plays at once, and the decode goes on counting. When the count
// ends the clip settles on its exact length and marks, and the result holds that same clip.
// From the hand-over on, `cancel` and `progress` are left alone: the count ends early when
// `stop` is set or `wanted` says the clip is no longer played. `stop` also interrupts the
// file's reads, before the hand-over too, so whoever cancels before it must set both.
struct StreamHandOver {
  std::function<void(const ClipRef&)> start;
  std::function<bool(const ClipRef&)> wanted;
  const std::atomic<bool>* stop = nullptr;
};

DecodeResult decodeAudioFile(const std::string& path, AudioType type, const std::string& clipName,
                             std::atomic<float>* progress = nullptr,
                             const std::atomic<bool>* cancel = nullptr,
                             const StreamHandOver* handOver = nullptr);

// The type to ask for a file of this name: a name ending in ".mp3" (any letter case) is read
// as MP3 whatever it holds; every other name is read by its content.
AudioType audioTypeForName(const std::string& name);

}  // namespace orbitone
