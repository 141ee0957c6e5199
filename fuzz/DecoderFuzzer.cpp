// The decoder's entry on short files held in memory: whatever the bytes, decoding ends with a
// clip or an error, never a crash, a hang or a huge allocation. The bytes reach the real entry
// through a memory file, as a file on disk would.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/AudioDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbitone;
  if (size > (1u << 16)) return -1;
  const int fd = ::memfd_create("fuzzed-song", MFD_CLOEXEC);
  if (fd < 0) return 0;
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, data + written, size - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  for (AudioType type : {AudioType::MPEG, AudioType::Unknown}) {
    DecodeResult result = decodeAudioFile(path, type, "fuzzed");
    if (!result.clip && result.error.empty()) __builtin_trap();
    if (result.clip &&
        (result.clip->frames() <= 0 || result.clip->channels() < 1 || result.clip->channels() > 2))
      __builtin_trap();
  }
  ::close(fd);
  return 0;
}
