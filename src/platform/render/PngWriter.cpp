#include "platform/render/PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_WIDE
#include <stb/stb_image_write.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"

namespace orbitone {

namespace {

void appendBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(context);
  const auto* begin = static_cast<const unsigned char*>(data);
  bytes->insert(bytes->end(), begin, begin + size);
}

bool fail(const std::string& path, const std::string& reason, std::string* why) {
  logWarning("PNG not written: ", path, ": ", reason);
  if (why) *why = reason;
  return false;
}

}  // namespace

bool writePngFile(const std::string& path, const std::uint8_t* rgba, int width, int height,
                  std::string* why) {
  if (!rgba || width <= 0 || height <= 0) return fail(path, "empty image", why);
  // Encoded in memory first: the encoder's own file writing never says when a write fails (a
  // full disk), and would leave a cut file that reads as a picture.
  std::vector<unsigned char> bytes;
  if (!stbi_write_png_to_func(appendBytes, &bytes, width, height, 4, rgba, width * 4))
    return fail(path, "cannot encode the image", why);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return fail(path, std::strerror(errno), why);
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  int error = written ? 0 : errno;
  if (std::fflush(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    // Only a cut file of our own: a device such as /dev/full is never unlinked.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) std::remove(path.c_str());
    return fail(path, std::strerror(error), why);
  }
  return true;
}

}  // namespace orbitone
