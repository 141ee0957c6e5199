/*
 * Reads a whole list file into memory, cuts it into trimmed lines, picks out the entries and sorts
 * each into `paths` or `notFiles`. The extension ".pls" selects the numbered format; any other
 * name is read as M3U. Whether the songs exist isn't looked at here.
 */
#include "import/SongListFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/audio/FileUrl.h"
#include "platform/dialogs/BrowserSettings.h"

namespace orbitone {

namespace {

namespace stdfs = std::filesystem;

// The casts matter: isspace is undefined for negative values, which the bytes of non-ASCII text
// are where char is signed.
std::string trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  // Runs one step past the end so that a last line without a line break is kept too. Text that
  // ends in a line break yields an extra empty line, which both parsers pass over.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      lines.push_back(trimmed(line));
      line.clear();
      // "\r\n" counts as one line end, while a lone "\r" ends a line as well.
      if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    } else {
      line += text[i];
    }
  }
  return lines;
}

bool hasScheme(const std::string& entry) {
  const std::size_t colon = entry.find("://");
  if (colon == std::string::npos || colon == 0) return false;
  return std::all_of(entry.begin(), entry.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+';
  });
}

// One entry as a path on this computer; false for an address of another kind.
bool entryPath(const std::string& entry, const stdfs::path& listFolder, std::string& path) {
  std::string plain = entry;
  if (hasScheme(entry)) {
    const auto fromUrl = pathFromFileUrl(entry);
    if (!fromUrl) return false;
    plain = *fromUrl;
  }
  stdfs::path p(plain);
  // For a list in /music/lists, "../a.mp3" becomes /music/a.mp3. The ".." is resolved on the text
  // alone, without following links on the disk.
  if (p.is_relative()) p = listFolder / p;
  path = p.lexically_normal().string();
  return true;
}

std::vector<std::string> m3uEntries(const std::vector<std::string>& lines) {
  std::vector<std::string> entries;
  for (const std::string& line : lines)
    if (!line.empty() && line[0] != '#') entries.push_back(line);
  return entries;
}

// The map puts the entries in order of their number, so File10 comes after File2 wherever they
// stand in the file. When a number occurs twice, emplace keeps the first.
std::vector<std::string> plsEntries(const std::vector<std::string>& lines) {
  std::map<long, std::string> numbered;
  for (const std::string& line : lines) {
    if (line.size() < 6 || strncasecmp(line.c_str(), "file", 4) != 0) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    char* end = nullptr;
    const long number = std::strtol(line.c_str() + 4, &end, 10);
    // The number must run right up to the "=": "File2=a.mp3" passes, "File2x=a.mp3" is skipped.
    if (end != line.c_str() + equals) continue;
    numbered.emplace(number, trimmed(line.substr(equals + 1)));
  }
  std::vector<std::string> entries;
  for (auto& [number, entry] : numbered)
    if (!entry.empty()) entries.push_back(std::move(entry));
  return entries;
}

}  // namespace

SongListRead readSongListFile(const std::string& listPath) {
  SongListRead read;
  std::ifstream in(listPath, std::ios::binary);
  if (!in) {
    read.error = std::strerror(errno);
    return read;
  }
  std::ostringstream whole;
  whole << in.rdbuf();
  std::string text = whole.str();
  // Drops a UTF-8 byte order mark; left in place, it would hide the "#" of a first note line, and
  // that line would be taken for a song.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  const std::vector<std::string> lines = linesOf(text);
  const bool pls = extensionOf(listPath) == ".pls";
  const stdfs::path folder = stdfs::path(listPath).parent_path();
  for (const std::string& entry : pls ? plsEntries(lines) : m3uEntries(lines)) {
    std::string path;
    if (entryPath(entry, folder, path))
      read.paths.push_back(std::move(path));
    else
      read.notFiles.push_back(entry);
  }
  return read;
}

}  // namespace orbitone
