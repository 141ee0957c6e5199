/*
 * Reads RGBA images back from the GPU, either at once or through a ring of pixel buffers, and
 * turns GL's bottom-up rows top-down. request() copies into the slot just past the pending ones
 * and places a fence behind the copy; takeReady() checks the oldest slot's fence, maps its buffer
 * and copies the rows out in reverse order. oldest_ and pending_ describe the ring, and both
 * change together when a slot is given back.
 */
#include "platform/render/PixelReadback.h"

#include <algorithm>
#include <cstring>

#include "platform/render/Gl.h"
#include "platform/render/RenderTarget.h"

namespace orbitone {

void flipRows(std::uint8_t* pixels, int width, int height) {
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  // Swap through a small stack buffer, a chunk at a time: no allocation for any width.
  std::uint8_t chunk[1024];
  // The middle row of an odd height stays put: with height 5, rows 0 and 4 swap, then 1 and 3.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* top = pixels + static_cast<std::size_t>(y) * stride;
    std::uint8_t* bottom = pixels + static_cast<std::size_t>(height - 1 - y) * stride;
    // The last chunk may be short: width 300 has a stride of 1200 bytes, moved as 1024 and then
    // 176.
    for (std::size_t offset = 0; offset < stride; offset += sizeof chunk) {
      std::size_t n = std::min(sizeof chunk, stride - offset);
      std::memcpy(chunk, top + offset, n);
      std::memcpy(top + offset, bottom + offset, n);
      std::memcpy(bottom + offset, chunk, n);
    }
  }
}

namespace {

void copyFlipped(const std::uint8_t* source, std::uint8_t* destination, int width, int height) {
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(destination + static_cast<std::size_t>(y) * stride,
                source + static_cast<std::size_t>(height - 1 - y) * stride, stride);
}

}  // namespace

void readPixels(const RenderTarget& target, std::vector<std::uint8_t>& out) {
  const int width = target.width();
  const int height = target.height();
  out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer());
  if (target.isWindow()) glReadBuffer(GL_BACK);
  // With a pack buffer bound, GL would take out.data() as an offset into that buffer instead of a
  // memory address.
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  flipRows(out.data(), width, height);
}

// At least one slot, since the ring arithmetic takes remainders by slots().
PixelReadback::PixelReadback(int slots) : slots_(static_cast<std::size_t>(std::max(slots, 1))) {
  for (auto& slot : slots_) glGenBuffers(1, &slot.buffer);
}

PixelReadback::~PixelReadback() {
  for (auto& slot : slots_) {
    if (slot.fence) glDeleteSync(static_cast<GLsync>(slot.fence));
    if (slot.buffer) glDeleteBuffers(1, &slot.buffer);
  }
}

bool PixelReadback::request(const RenderTarget& target, std::uint64_t tag) {
  if (pending_ == slots()) return false;
  // With 3 slots, oldest_ 2 and pending_ 2, slots 2 and 0 are taken and (2 + 2) % 3 picks slot 1.
  Slot& slot = slots_[static_cast<std::size_t>((oldest_ + pending_) % slots())];
  const int width = target.width();
  const int height = target.height();
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
  // Storage only grows; a smaller image uses the front of the buffer.
  if (bytes > slot.capacity) {
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
    slot.capacity = bytes;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer());
  if (target.isWindow()) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The null pointer means offset 0 in the bound pack buffer, so the call need not wait for the
  // pixels.
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  slot.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  // The size is kept with the copy because the target may be resized before the copy is taken.
  slot.info = {width, height, tag};
  ++pending_;
  glFlush();  // so the copy starts now rather than at the next wait
  return true;
}

bool PixelReadback::takeReady(std::vector<std::uint8_t>& out, ReadbackInfo* info, bool wait) {
  if (pending_ == 0) return false;
  Slot& slot = slots_[static_cast<std::size_t>(oldest_)];
  auto fence = static_cast<GLsync>(slot.fence);
  // A timeout of 0 only polls the fence.
  GLenum status =
      glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, wait ? GL_TIMEOUT_IGNORED : 0);
  if (status == GL_TIMEOUT_EXPIRED) return false;  // still copying; ask again next frame
  if (status == GL_WAIT_FAILED) {
    // A broken fence would block the ring for good: give the slot up.
    glDeleteSync(fence);
    slot.fence = nullptr;
    oldest_ = (oldest_ + 1) % slots();
    --pending_;
    return false;
  }
  glDeleteSync(fence);
  slot.fence = nullptr;

  const int width = slot.info.width;
  const int height = slot.info.height;
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  out.resize(bytes);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
  const void* mapped =
      glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT);
  bool ok = mapped != nullptr;
  if (ok) {
    copyFlipped(static_cast<const std::uint8_t*>(mapped), out.data(), width, height);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  // The slot is given back even when mapping failed, so a false return here means that image is
  // lost, while info still tells which one it was.
  if (info) *info = slot.info;
  oldest_ = (oldest_ + 1) % slots();
  --pending_;
  return ok;
}

}  // namespace orbitone
