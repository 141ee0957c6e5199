/*
 * Builds error messages such as "Cannot create the file: No such file or directory".
 */
#include "platform/media/MediaError.h"

extern "C" {
#include <libavutil/error.h>
}

namespace orbitone {

std::string ffmpegErrorText(const std::string& what, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return what + ": " + text;
}

}  // namespace orbitone
