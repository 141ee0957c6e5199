#pragma once
// Copies a target's final image back to memory without stalling the frame: request() starts a
// GPU copy into a pixel buffer object and returns at once; a later takeReady() hands over the
// oldest finished copy. Pixels are 8-bit RGBA, rows from the top of the picture down. Requests
// come back in the order they were made.
#include <cstdint>
#include <vector>

namespace orbitone {

class RenderTarget;

struct ReadbackInfo {
  int width = 0;
  int height = 0;
  std::uint64_t tag = 0;  // what the caller passed to request(), e.g. a frame number
};

class PixelReadback {
 public:
  explicit PixelReadback(int slots = 3);
  ~PixelReadback();
  PixelReadback(const PixelReadback&) = delete;
  PixelReadback& operator=(const PixelReadback&) = delete;

  // Queues a copy of the target's current image. False, and nothing queued, when every slot
  // still holds a copy nobody has taken.
  bool request(const RenderTarget& target, std::uint64_t tag = 0);
  // Moves the oldest copy into `out` (resized to width*height*4; keep reusing one vector and it
  // stops allocating). False when none is finished; with `wait` it blocks for the oldest instead.
  bool takeReady(std::vector<std::uint8_t>& out, ReadbackInfo* info = nullptr, bool wait = false);
  int pending() const { return pending_; }
  int slots() const { return static_cast<int>(slots_.size()); }

 private:
  struct Slot {
    unsigned buffer = 0;
    std::size_t capacity = 0;
    void* fence = nullptr;  // GLsync
    ReadbackInfo info;
  };

  std::vector<Slot> slots_;
  int oldest_ = 0;
  int pending_ = 0;
};

// Reads the target's image now (waits for the GPU). Same layout as PixelReadback.
void readPixels(const RenderTarget& target, std::vector<std::uint8_t>& out);

// Turns bottom-up GL rows into top-down image rows in place.
void flipRows(std::uint8_t* pixels, int width, int height);

}  // namespace orbitone
