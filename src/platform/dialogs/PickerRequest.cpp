/*
 * Converts between what the app uses and what file choosers speak: file addresses into paths, and
 * extensions into glob patterns.
 */
#include "platform/dialogs/PickerRequest.h"

namespace orbitone {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string pathOfFileUri(const std::string& uri) {
  constexpr std::string_view kScheme = "file://";
  if (!uri.starts_with(kScheme)) return "";
  std::string rest = uri.substr(kScheme.size());
  // "file://host/path": only the local host names this machine.
  if (!rest.starts_with("/")) {
    if (!rest.starts_with("localhost/")) return "";
    // Drops the host but keeps the slash after it, so the path still starts at the root.
    rest = rest.substr(std::string_view("localhost").size());
  }
  std::string path;
  path.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // Both digits must be there: "%20" becomes 2 * 16 + 0 = 32, a space, while a "%" without two
    // hex digits after it is kept as it stands.
    if (rest[i] == '%' && i + 2 < rest.size()) {
      const int hi = hexValue(rest[i + 1]);
      const int lo = hexValue(rest[i + 2]);
      if (hi >= 0 && lo >= 0) {
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    path += rest[i];
  }
  // A NUL cannot be part of a path; an address holding one names nothing.
  if (path.find('\0') != std::string::npos) return "";
  return path;
}

std::vector<std::string> globsFor(const std::string& extension) {
  std::string lower = normaliseExtension(extension);
  std::string upper = lower;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // An extension without letters from a to z has no second spelling, so one pattern is enough.
  if (upper == lower) return {"*" + lower};
  return {"*" + lower, "*" + upper};
}

}  // namespace orbitone
