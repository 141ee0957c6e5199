/*
 * Only names the mp3 encoding and its bit rate; writeAudioFile does the work, and its result goes
 * back unchanged.
 */
#include "platform/audio/Mp3Writer.h"

#include "platform/audio/AudioFileWriter.h"

namespace orbitone {

std::string writeMp3File(const std::string& path, const std::vector<float>& interleaved,
                         int channels, int sampleRate, int bitRate) {
  AudioFileEncoding mp3{"mp3", "libmp3lame"};
  mp3.bitRate = bitRate;
  return writeAudioFile(path, mp3, interleaved, channels, sampleRate);
}

}  // namespace orbitone
