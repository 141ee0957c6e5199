// Ogg Vorbis through libvorbisfile.
#include <vorbis/vorbisfile.h>

#include <cerrno>
#include <cstdio>

#include "platform/audio/FallbackStreams.h"
#include "platform/audio/SongFile.h"

namespace orbitone {

namespace {

std::size_t readSong(void* into, std::size_t size, std::size_t count, void* song) {
  // `size * count` bytes are requested at once, and the result is turned back into whole items
  // below.
  const long got = static_cast<SongFile*>(song)->read(into, size * count);
  if (got < 0) {
    // libvorbisfile takes a zero return as end of file unless errno is set, so without this a
    // failed read would pass for a normal end.
    errno = EIO;
    return 0;
  }
  return static_cast<std::size_t>(got) / (size ? size : 1);
}

int seekSong(void* song, ogg_int64_t offset, int whence) {
  return static_cast<SongFile*>(song)->seek(offset, whence) < 0 ? -1 : 0;
}

long tellSong(void* song) {
  return static_cast<long>(static_cast<SongFile*>(song)->tell());
}

class VorbisStream final : public FallbackStream {
 public:
  explicit VorbisStream(SongFile& file) : file_(file) {}
  ~VorbisStream() override {
    // A failed ov_open_callbacks has already cleared the struct itself, so only an opened one is
    // cleared here.
    if (open_) ov_clear(&vorbis_);
  }

  bool open() {
    // The null close callback leaves the SongFile open when ov_clear runs.
    const ov_callbacks callbacks{readSong, seekSong, nullptr, tellSong};
    open_ = ov_open_callbacks(&file_, &vorbis_, nullptr, 0, callbacks) == 0;
    return open_;
  }

  long read(float* out, long frames, int& channels, int& rate) override {
    float** planes = nullptr;
    int link = 0;
    long got = 0;
    do {
      got = ov_read_float(&vorbis_, &planes, static_cast<int>(frames), &link);
    } while (got == OV_HOLE);  // a gap in the data: play on after it
    if (got <= 0) return got == 0 ? 0 : -1;
    // Chained streams may change format between links, so channels and rate are set again on each
    // successful read.
    const vorbis_info* info = ov_info(&vorbis_, link);
    if (!info || info->channels < 1 || info->channels > kMaxChannels) return -1;
    channels = info->channels;
    rate = static_cast<int>(info->rate);
    // The library's separate channel planes become interleaved frames: in stereo, frame 3 of
    // channel 1 lands at out[7].
    for (long i = 0; i < got; ++i)
      for (int c = 0; c < channels; ++c) out[i * channels + c] = planes[c][i];
    reorderVorbisChannels(out, got, channels);
    return got;
  }

  bool seek(std::int64_t frame) override { return ov_pcm_seek(&vorbis_, frame) == 0; }

 private:
  // Borrowed, so it must outlive this stream.
  SongFile& file_;
  OggVorbis_File vorbis_{};
  bool open_ = false;
};

}  // namespace

std::unique_ptr<FallbackStream> openVorbisStream(SongFile& file) {
  auto stream = std::make_unique<VorbisStream>(file);
  if (!stream->open()) return nullptr;
  return stream;
}

}  // namespace orbitone
