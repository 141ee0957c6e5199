#pragma once
// A quick 64-bit mix of everything a frame is drawn from (vertices, matrices, settings), eight
// bytes at a time: two frames with the same signature show the same picture, so a window can
// leave the second undrawn. Not a checksum against tampering, only against change.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orbitone {

class FrameSignature {
 public:
  void add(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      mix(word);
    }
    std::uint64_t tail = 0;
    if (bytes > i) std::memcpy(&tail, p + i, bytes - i);
    mix(tail ^ (bytes << 56));
  }
  template <typename T>
  void add(const T& value) {
    add(&value, sizeof value);
  }
  std::uint64_t value() const { return hash_; }

 private:
  void mix(std::uint64_t word) {
    hash_ = (hash_ ^ word) * 0x100000001b3ull;
    hash_ ^= hash_ >> 29;
  }
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace orbitone
