/*
 * Converts between file addresses and plain paths. Reading an address strips the scheme and an
 * optional "localhost", decodes the escapes and then reduces leading slashes to one; writing
 * escapes bytes outside a small plain set, '%' included, so decoding restores them.
 */
#include "platform/audio/FileUrl.h"

namespace orbitone {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::string decodePercentEscapes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Malformed or cut-off escapes are kept as they stand: "%41" becomes "A", while "100%" and
    // "%zz" pass through unchanged.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hexValue(text[i + 1]);
      const int low = hexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::optional<std::string> pathFromFileUrl(const std::string& url) {
  const std::string scheme = "file://";
  std::string rest;
  if (startsWith(url, scheme)) {
    rest = url.substr(scheme.size());
    // Only the host name is removed, so the slash that starts the path stays.
    if (startsWith(rest, "localhost/")) rest = rest.substr(std::string("localhost").size());
  } else if (url.find("://") != std::string::npos) {
    return std::nullopt;
  } else {
    // A plain path is returned undecoded: "%20" in it is part of the file name.
    return url.empty() ? std::nullopt : std::optional<std::string>(url);
  }
  std::string path = decodePercentEscapes(rest);
  if (startsWith(path, "//")) {
    const auto firstKept = path.find_first_not_of('/');
    path = firstKept == std::string::npos ? "/" : "/" + path.substr(firstKept);
  }
  if (path.empty()) return std::nullopt;
  return path;
}

std::string fileUrlFromPath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file:///";
  url.reserve(url.size() + path.size());
  for (const char c : path) {
    // Unsigned, so bytes of 0x80 and above give table indexes from 0 to 15: 0xC3 is written as
    // "%C3".
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                      (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '.' ||
                      c == '_' || c == '~';
    if (kept) {
      url.push_back(c);
    } else {
      url.push_back('%');
      url.push_back(kHex[byte >> 4]);
      url.push_back(kHex[byte & 0x0f]);
    }
  }
  return url;
}

}  // namespace orbitone
