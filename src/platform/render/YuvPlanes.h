#pragma once
// Where a frame goes when it is written for a video encoder: 8-bit 4:2:0 planes (chroma at half
// width and height), studio range, with the colour matrix the encoder tags the stream with.
#include <cstdint>

namespace orbitone {

enum class ColorMatrix { Bt601, Bt709 };

// HD and larger pictures use BT.709, smaller ones BT.601, as players assume for untagged video.
inline ColorMatrix colorMatrixForSize(int width, int height) {
  return (width >= 1280 || height >= 720) ? ColorMatrix::Bt709 : ColorMatrix::Bt601;
}

struct YuvPlanes {
  std::uint8_t* y = nullptr;
  std::uint8_t* u = nullptr;
  std::uint8_t* v = nullptr;
  int yStride = 0;
  int uStride = 0;
  int vStride = 0;
  int width = 0;   // even
  int height = 0;  // even
  ColorMatrix matrix = ColorMatrix::Bt601;
};

}  // namespace orbitone
