/*
 * Writes float sound as 16-bit PCM behind a 44-byte WAV header, using plain file calls. Opening
 * writes a header with a data size of zero; audio is then converted to the file's rate if needed
 * and appended while a byte count grows. Closing drains the resampler and rewrites the header with
 * the final count, so the sizes are right only after a successful close. Abandoning just releases
 * the handles and leaves the partial file on disk.
 */
#include "platform/media/WaveSink.h"

#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/media/MediaError.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace orbitone {

namespace {

// The RIFF size fields are 32-bit: the data may not grow past this.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

// Low byte first, as WAV requires, whatever the machine's own byte order.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

std::string errnoText(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

}  // namespace

WaveSink::WaveSink(const RecordingFormat& format) : format_(format) {}

WaveSink::~WaveSink() {
  abandon();
}

std::vector<std::uint8_t> WaveSink::header(int sampleRate, int channels, std::uint32_t dataBytes) {
  std::vector<std::uint8_t> out;
  out.reserve(44);
  const auto ch = static_cast<std::uint16_t>(channels);
  const auto rate = static_cast<std::uint32_t>(sampleRate);
  putTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes minus 8 is 36. With the
  // data at its cap the sum is exactly 0xFFFFFFFF, so it cannot wrap.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, ch);
  put32(out, rate);
  // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
  put32(out, rate * ch * 2);
  put16(out, static_cast<std::uint16_t>(ch * 2));
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  return out;
}

void WaveSink::open(const std::string& path) {
  if (format_.channels < 1 || format_.sampleRate < 1)
    throw MediaError("A WAV recording needs a sample rate and channels");
  path_ = path;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) throw MediaError(errnoText("Cannot create " + path));
  // Holds the place of the final header, which has the same length and so can overwrite it without
  // touching the samples.
  const auto head = header(format_.sampleRate, format_.channels, 0);
  if (std::fwrite(head.data(), 1, head.size(), file_) != head.size())
    throw MediaError(errnoText("Cannot write the WAV header"));
}

void WaveSink::writeAudio(const float* interleaved, int frames, int sourceRate, double) {
  const std::size_t samples = static_cast<std::size_t>(frames) * format_.channels;
  if (sourceRate == format_.sampleRate) {
    writePcm(interleaved, samples);
  } else {
    resample(interleaved, frames, sourceRate);
  }
}

void WaveSink::resample(const float* interleaved, int frames, int sourceRate) {
  // Kept between blocks because it holds back samples that the next block needs for a seamless
  // join; only a new source rate rebuilds it.
  if (!resampler_ || resamplerSourceRate_ != sourceRate) {
    swr_free(&resampler_);
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, format_.channels);
    if (swr_alloc_set_opts2(&resampler_, &layout, AV_SAMPLE_FMT_FLT, format_.sampleRate, &layout,
                            AV_SAMPLE_FMT_FLT, sourceRate, 0, nullptr) < 0 ||
        swr_init(resampler_) < 0)
      throw MediaError("Cannot convert the sound to " + std::to_string(format_.sampleRate) + " Hz");
    resamplerSourceRate_ = sourceRate;
  }
  // An upper bound in frames per channel that includes what is still buffered. The conversion
  // returns the real count, and only that many are written.
  const int room = swr_get_out_samples(resampler_, frames);
  if (room <= 0) return;
  converted_.resize(static_cast<std::size_t>(room) * format_.channels);
  auto* out = reinterpret_cast<uint8_t*>(converted_.data());
  const auto* in = reinterpret_cast<const uint8_t*>(interleaved);
  // Null input tells the resampler to give up its buffered tail, which is how close uses this
  // method.
  const int got = interleaved ? swr_convert(resampler_, &out, room, &in, frames)
                              : swr_convert(resampler_, &out, room, nullptr, 0);
  if (got < 0) throw MediaError("Sound conversion failed");
  writePcm(converted_.data(), static_cast<std::size_t>(got) * format_.channels);
}

void WaveSink::writePcm(const float* interleaved, std::size_t samples) {
  std::size_t bytes = samples * 2;
  if (dataBytes_ + bytes > kMaxDataBytes) {
    if (!warnedFull_) logWarning("WAV recording ", path_, " reached the format's 4 GiB limit");
    warnedFull_ = true;
    // Keeps what still fits, rounded down to four bytes, one stereo frame. With 4294967256 bytes
    // written, 3 remain, which rounds to 0, so later blocks are skipped while the recording
    // carries on.
    bytes = static_cast<std::size_t>(kMaxDataBytes - dataBytes_) & ~std::size_t{3};
    samples = bytes / 2;
  }
  if (samples == 0) return;
  pcm_.resize(samples);
  for (std::size_t i = 0; i < samples; ++i) {
    std::int16_t v = toPcm16(interleaved[i]);
    // The samples are written straight from memory, so a big-endian machine swaps them first:
    // 0x1234 becomes 0x3412.
    if constexpr (std::endian::native == std::endian::big)
      v = static_cast<std::int16_t>((static_cast<std::uint16_t>(v) << 8) |
                                    (static_cast<std::uint16_t>(v) >> 8));
    pcm_[i] = v;
  }
  if (std::fwrite(pcm_.data(), 2, samples, file_) != samples)
    throw MediaError(errnoText("Cannot write to " + path_));
  // Counted only after a full write, so the final header never claims samples from a failed one.
  dataBytes_ += bytes;
}

void WaveSink::close() {
  // Must come before the header is built, as the drained tail still adds to the byte count.
  if (resampler_) resample(nullptr, 0, resamplerSourceRate_);
  const auto head =
      header(format_.sampleRate, format_.channels, static_cast<std::uint32_t>(dataBytes_));
  if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0 ||
      std::fwrite(head.data(), 1, head.size(), file_) != head.size() || std::fflush(file_) != 0)
    throw MediaError(errnoText("Cannot complete " + path_));
  std::FILE* file = file_;
  // Cleared before closing because the handle is invalid after fclose even when that fails;
  // otherwise the destructor would close it a second time.
  file_ = nullptr;
  if (std::fclose(file) != 0) throw MediaError(errnoText("Cannot close " + path_));
  swr_free(&resampler_);
}

// Does nothing after a successful close or an earlier call, since both handles are null by then;
// the destructor relies on this.
void WaveSink::abandon() noexcept {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  swr_free(&resampler_);
}

}  // namespace orbitone
