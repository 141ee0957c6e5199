/*
 * Sets up the general recorder for MP4 files by giving it a movie sink. Both constructors end in
 * the one that takes a path, and the work after that is done by Recorder and its encoder thread.
 */
#include "platform/media/MovieRecorder.h"

#include <memory>

#include "platform/media/MovieSink.h"
#include "platform/media/RecordingFileName.h"

namespace orbitone {

namespace {
RecordingFormat movieFormat(int width, int height, float frameRate, int sampleRate, int channels,
                            int videoBitRate, double keyframeInterval, int audioBitRate) {
  RecordingFormat f;
  f.width = width;
  f.height = height;
  f.frameRate = frameRate;
  f.sampleRate = sampleRate;
  f.channels = channels;
  f.videoBitRate = videoBitRate;
  f.keyframeIntervalSeconds = keyframeInterval;
  f.audioBitRate = audioBitRate;
  return f;
}
}  // namespace

// Claims a file name first, then hands everything to the constructor below.
MovieRecorder::MovieRecorder(int width, int height, float frameRate, int sampleRate,
                             int channelCount, int videoBitRate, double keyframeIntervalSeconds,
                             int audioBitRate)
    : MovieRecorder(claimRecordingPath(".mp4"), width, height, frameRate, sampleRate, channelCount,
                    videoBitRate, keyframeIntervalSeconds, audioBitRate) {}

// The recorder and the sink must get the same format: the recorder packs frames by its width and
// height, and the sink reads them back with row lengths taken from its own copy.
MovieRecorder::MovieRecorder(const std::string& path, int width, int height, float frameRate,
                             int sampleRate, int channelCount, int videoBitRate,
                             double keyframeIntervalSeconds, int audioBitRate)
    : Recorder(movieFormat(width, height, frameRate, sampleRate, channelCount, videoBitRate,
                           keyframeIntervalSeconds, audioBitRate),
               path,
               std::make_unique<MovieSink>(movieFormat(width, height, frameRate, sampleRate,
                                                       channelCount, videoBitRate,
                                                       keyframeIntervalSeconds, audioBitRate))) {}

}  // namespace orbitone
