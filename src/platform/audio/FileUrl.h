#pragma once
// Turns a "file://" address into a path the file system understands.
#include <optional>
#include <string>

namespace orbitone {

// Replaces each "%XX" (two hex digits) by its byte; a '%' not followed by two hex digits stays.
std::string decodePercentEscapes(const std::string& text);

// The path named by a "file://" address, with percent escapes decoded. Extra leading slashes
// (the "file:///" + absolute path form has four) collapse to one, and a "localhost" host is
// dropped. A text without a scheme is taken as a path. Any other scheme gives nothing.
std::optional<std::string> pathFromFileUrl(const std::string& url);

}  // namespace orbitone
