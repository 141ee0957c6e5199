#pragma once
// The picture that goes with a song: the one its file carries (an attached picture, as taggers
// write them into MP3, FLAC, M4A and Ogg files), else a cover image beside it (cover, folder or
// front, .jpg, .jpeg or .png, any letter case). Read and shrunk with FFmpeg's image decoders;
// any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orbitone {

struct EncodedPicture {
  std::vector<std::uint8_t> bytes;  // the file's JPEG or PNG as stored
  std::string extension;            // ".jpg" or ".png", by its content
  std::string source;               // "embedded" or the image file's path
};

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4, rows top to bottom
};

// The picture attached to the song's file, or nothing.
std::optional<EncodedPicture> embeddedPicture(const std::string& songPath);
// A cover image in `folder`, or nothing.
std::optional<EncodedPicture> folderPicture(const std::string& folder);
// The song's own picture, else its folder's.
std::optional<EncodedPicture> songPicture(const std::string& songPath);

// Decodes `picture` and shrinks it (keeping its shape) so neither side exceeds `maxSide`.
// Nothing when it does not decode.
std::optional<RgbaPicture> decodePicture(const EncodedPicture& picture, int maxSide);

}  // namespace orbitone
