#pragma once
// PNG files from 8-bit RGBA pixels (rows top first).
#include <cstdint>
#include <string>

namespace orbitone {

// False (and a warning in the developer log) when the file cannot be written.
bool writePngFile(const std::string& path, const std::uint8_t* rgba, int width, int height);

}  // namespace orbitone
