// Ogg Opus through libopusfile; always 48 kHz.
#include <opus/opusfile.h>

#include <algorithm>

#include "platform/audio/FallbackStreams.h"
#include "platform/audio/SongFile.h"

namespace orbitone {

namespace {

int readSong(void* song, unsigned char* into, int bytes) {
  const long got = static_cast<SongFile*>(song)->read(into, static_cast<std::size_t>(bytes));
  // The library wants a negative value for a failed read and takes 0 as the end of the file.
  return got < 0 ? -1 : static_cast<int>(got);
}

int seekSong(void* song, opus_int64 offset, int whence) {
  // SongFile gives the new position, but this callback must return 0 for success, as fseek does.
  return static_cast<SongFile*>(song)->seek(offset, whence) < 0 ? -1 : 0;
}

opus_int64 tellSong(void* song) {
  return static_cast<SongFile*>(song)->tell();
}

constexpr int kOpusRate = 48000;

class OpusStream final : public FallbackStream {
 public:
  explicit OpusStream(OggOpusFile* opus) : opus_(opus) {}
  ~OpusStream() override { op_free(opus_); }

  long read(float* out, long frames, int& channels, int& rate) override {
    int link = 0;
    int got = 0;
    // OP_HOLE reports a gap in the data, not the end, so the read is tried again and carries on
    // after it.
    do {
      // Room for `frames` of the link being read; a link of more channels gives fewer frames.
      const int now = std::clamp(op_channel_count(opus_, op_current_link(opus_)), 1, kMaxChannels);
      // The size is in floats over all channels, while the result counts frames per channel: 4096
      // stereo frames ask for 8192 floats.
      got = op_read_float(opus_, out, static_cast<int>(frames) * now, &link);
    } while (got == OP_HOLE);
    if (got <= 0) return got == 0 ? 0 : -1;
    // The read may have moved on to another link, so the channels are asked of the link that gave
    // these samples.
    channels = op_channel_count(opus_, link);
    if (channels < 1 || channels > kMaxChannels) return -1;
    rate = kOpusRate;
    reorderVorbisChannels(out, got, channels);
    return got;
  }

  bool seek(std::int64_t frame) override { return op_pcm_seek(opus_, frame) == 0; }

 private:
  OggOpusFile* opus_;
};

}  // namespace

std::unique_ptr<FallbackStream> openOpusStream(SongFile& file) {
  // With no close callback, op_free leaves the SongFile open. The stream keeps using it through
  // the callbacks, so the file must outlive the stream.
  const OpusFileCallbacks callbacks{readSong, seekSong, tellSong, nullptr};
  int error = 0;
  OggOpusFile* opus = op_open_callbacks(&file, &callbacks, nullptr, 0, &error);
  if (!opus) return nullptr;
  return std::make_unique<OpusStream>(opus);
}

}  // namespace orbitone
