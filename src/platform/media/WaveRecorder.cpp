/*
 * Records sound to a WAV file by giving the base recorder an audio-only format and a WaveSink
 * built from an equal one. Without a given path, one is claimed first and passed to the other
 * constructor.
 */
#include "platform/media/WaveRecorder.h"

#include <memory>

#include "platform/media/RecordingFileName.h"
#include "platform/media/WaveSink.h"

namespace orbitone {

namespace {
RecordingFormat waveFormat(int sampleRate, int channels) {
  RecordingFormat f;
  f.sampleRate = sampleRate;
  f.channels = channels;
  return f;
}
}  // namespace

WaveRecorder::WaveRecorder(int sampleRate, int channelCount)
    : WaveRecorder(claimRecordingPath(".wav"), sampleRate, channelCount) {}

WaveRecorder::WaveRecorder(const std::string& path, int sampleRate, int channelCount)
    : Recorder(waveFormat(sampleRate, channelCount), path,
               std::make_unique<WaveSink>(waveFormat(sampleRate, channelCount))) {}

}  // namespace orbitone
