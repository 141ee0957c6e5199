#pragma once
// PNG files from 8-bit RGBA pixels (rows top first).
#include <cstdint>
#include <string>

namespace orbitone {

// False (and a warning in the developer log) when the file cannot be written in full, with the
// reason in `why` when given; a partly written file is removed.
bool writePngFile(const std::string& path, const std::uint8_t* rgba, int width, int height,
                  std::string* why = nullptr);

}  // namespace orbitone
