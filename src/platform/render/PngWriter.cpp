#include "platform/render/PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_WIDE
#include <stb/stb_image_write.h>

#include "platform/core/Log.h"

namespace orbitone {

bool writePngFile(const std::string& path, const std::uint8_t* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) {
    logWarning("PNG not written (empty image): ", path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4)) {
    logWarning("PNG not written: ", path);
    return false;
  }
  return true;
}

}  // namespace orbitone
