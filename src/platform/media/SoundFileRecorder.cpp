/*
 * Builds an audio-only format, leaving the other fields at their defaults, and passes equal copies
 * to the base recorder and to the sink that encodes, so both agree on rate and channels.
 */
#include "platform/media/SoundFileRecorder.h"

#include <memory>

#include "platform/media/SoundFileSink.h"

namespace orbitone {

namespace {
RecordingFormat soundFormat(int sampleRate, int channels, int bitRate) {
  RecordingFormat f;
  f.sampleRate = sampleRate;
  f.channels = channels;
  f.audioBitRate = bitRate;
  return f;
}
}  // namespace

SoundFileRecorder::SoundFileRecorder(const std::string& path, int sampleRate, int channelCount,
                                     int bitRate)
    : Recorder(soundFormat(sampleRate, channelCount, bitRate), path,
               std::make_unique<SoundFileSink>(soundFormat(sampleRate, channelCount, bitRate))) {}

}  // namespace orbitone
