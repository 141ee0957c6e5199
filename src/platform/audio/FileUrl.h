#pragma once
// Turns a "file://" address into a path the file system understands, and a path into the
// address that gives it back.
#include <optional>
#include <string>

namespace orbitone {

// Replaces each "%XX" (two hex digits) by its byte; a '%' not followed by two hex digits stays.
std::string decodePercentEscapes(const std::string& text);

// The path named by a "file://" address, with percent escapes decoded. Extra leading slashes
// (the "file:///" + absolute path form has four) collapse to one, and a "localhost" host is
// dropped. A text without a scheme is taken as a path as it stands (a file may well be named
// "song%20one.mp3"). Any other scheme gives nothing.
std::optional<std::string> pathFromFileUrl(const std::string& url);

// "file:///" followed by `path` with every byte outside letters, digits and "/-._~" written as
// "%XX", so pathFromFileUrl gives `path` back whatever characters it holds.
std::string fileUrlFromPath(const std::string& path);

}  // namespace orbitone
