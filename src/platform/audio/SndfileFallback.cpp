// Whatever libsndfile reads (its own detection of the kind, never the name).
#include <sndfile.h>

#include <cstdio>

#include "platform/audio/FallbackStreams.h"
#include "platform/audio/SongFile.h"

namespace orbitone {

namespace {

sf_count_t songLength(void* song) {
  return static_cast<SongFile*>(song)->size();
}

sf_count_t seekSong(sf_count_t offset, int whence, void* song) {
  return static_cast<SongFile*>(song)->seek(offset, whence);
}

sf_count_t readSong(void* into, sf_count_t bytes, void* song) {
  const long got = static_cast<SongFile*>(song)->read(into, static_cast<std::size_t>(bytes));
  // This callback has no error value, so a failure reads as zero bytes; the cause stays in the
  // SongFile, in readErrorNumber() or gaveUp().
  return got < 0 ? 0 : got;
}

// Fills the write slot of the callback table; the file is opened for reading only.
sf_count_t writeNothing(const void*, sf_count_t, void*) {
  return 0;
}

sf_count_t tellSong(void* song) {
  return static_cast<SongFile*>(song)->tell();
}

class SndfileStream final : public FallbackStream {
 public:
  SndfileStream(SNDFILE* sound, const SF_INFO& info) : sound_(sound), info_(info) {}
  ~SndfileStream() override { sf_close(sound_); }

  long read(float* out, long frames, int& channels, int& rate) override {
    const sf_count_t got = sf_readf_float(sound_, out, frames);
    // No frames means either the end or a failure, and the library's error state tells them apart.
    if (got <= 0) return sf_error(sound_) == SF_ERR_NO_ERROR ? 0 : -1;
    channels = info_.channels;
    rate = info_.samplerate;
    return static_cast<long>(got);
  }

  // Only landing on the very frame asked for counts as success; a failed seek returns -1.
  bool seek(std::int64_t frame) override { return sf_seek(sound_, frame, SEEK_SET) == frame; }

 private:
  SNDFILE* sound_;
  SF_INFO info_;
};

}  // namespace

std::unique_ptr<FallbackStream> openSndfileStream(SongFile& file) {
  static SF_VIRTUAL_IO io{songLength, seekSong, readSong, writeNothing, tellSong};
  // Zeroed because libsndfile also reads the format field on opening, and zero leaves the
  // detection to it.
  SF_INFO info{};
  // The address of `file` comes back to the callbacks as `song`, so the file must outlive the
  // stream.
  SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (!sound) return nullptr;
  // The mask drops the encoding and byte order bits, leaving the file type alone.
  const bool mp3 = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
  if (mp3 || info.channels < 1 || info.channels > FallbackStream::kMaxChannels ||
      info.samplerate <= 0) {
    // No SndfileStream owns the handle yet, so a refusal has to close it here.
    sf_close(sound);
    return nullptr;
  }
  return std::make_unique<SndfileStream>(sound, info);
}

}  // namespace orbitone
