#pragma once
// Where a frame goes when it is written for a video encoder: 8-bit 4:2:0 planes (chroma at half
// width and height), studio range, with the colour matrix the encoder tags the stream with.
#include <cstddef>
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

// Bytes of one frame whose three planes lie packed one after the other (Y, then U, then V).
inline std::size_t packedYuvSize(int width, int height) {
  return static_cast<std::size_t>(width) * height * 3 / 2;
}

// The planes of such a packed frame at `data`, tagged with the matrix for its size.
inline YuvPlanes packedYuvPlanes(std::uint8_t* data, int width, int height) {
  YuvPlanes planes;
  planes.width = width;
  planes.height = height;
  planes.matrix = colorMatrixForSize(width, height);
  planes.y = data;
  planes.yStride = width;
  planes.u = data + static_cast<std::size_t>(width) * height;
  planes.uStride = width / 2;
  planes.v = planes.u + static_cast<std::size_t>(planes.uStride) * (height / 2);
  planes.vStride = planes.uStride;
  return planes;
}

}  // namespace orbitone
