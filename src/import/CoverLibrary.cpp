/*
 * Finds the cover picture of a song in the background and keeps the answer for later calls. The
 * first find() for a path queues it with the reader, which runs look(); collect() then moves
 * finished answers to where find() sees them, so it must be called regularly. Songs with the same
 * picture bytes share one id, one decoded picture and one cached file.
 */
#include "import/CoverLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"

namespace orbitone {

namespace {

namespace stdfs = std::filesystem;

// Zero is turned into 1, so a picture never has the id 0.
std::uint64_t fingerprint(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash == 0 ? 1 : hash;
}

// Writes the picture once (a temporary file renamed into place, so a reader never sees half of
// it); "" when it cannot be written.
std::string cachedFile(const EncodedPicture& picture, std::uint64_t id) {
  char name[40];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(id));
  const stdfs::path folder = CoverLibrary::cacheFolder();
  const stdfs::path path = folder / (std::string(name) + picture.extension);
  std::error_code error;
  // The name comes from the picture's bytes, so a file already there holds this picture and is not
  // written again.
  if (stdfs::exists(path, error)) return path.string();
  stdfs::create_directories(folder, error);
  const stdfs::path temporary = path.string() + ".part";
  {
    // The inner block closes the stream, and so flushes it, before the rename. A file that could
    // not be opened also shows up in the check after the write.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(picture.bytes.data()),
              static_cast<std::streamsize>(picture.bytes.size()));
    if (!out) {
      logDebug("Cover not cached in ", folder.string());
      stdfs::remove(temporary, error);
      return "";
    }
  }
  stdfs::rename(temporary, path, error);
  return error ? "" : path.string();
}

}  // namespace

CoverLibrary& CoverLibrary::shared() {
  static CoverLibrary library;
  return library;
}

std::string CoverLibrary::cacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // A relative XDG_CACHE_HOME is ignored, and the folder under HOME is used.
  if (cache && *cache == '/') return std::string(cache) + "/orbitone/covers";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.cache/orbitone/covers";
}

CoverLibrary::CoverLibrary() : reader_([this](const std::string& path) { return look(path); }) {}

CoverLibrary::~CoverLibrary() = default;

const SongCover* CoverLibrary::find(const std::string& songPath) {
  if (auto it = known_.find(songPath); it != known_.end()) return &it->second;
  // The path is marked as asked, so calling this every frame queues it once. Null means no answer
  // yet; a song without a cover gets an entry with empty fields.
  if (asked_.emplace(songPath, true).second) reader_.ask(songPath);
  return nullptr;
}

bool CoverLibrary::collect() {
  auto finished = reader_.take();
  if (finished.empty()) return false;
  for (auto& [path, cover] : finished) known_[path] = std::move(cover);
  return true;
}

void CoverLibrary::waitUntilIdle() {
  // Finished covers still need a collect() before find() returns them.
  reader_.waitUntilIdle();
}

SongCover CoverLibrary::look(const std::string& songPath) {
  SongCover cover;
  std::optional<EncodedPicture> picture = songPicture(songPath);
  if (!picture) return cover;
  cover.id = fingerprint(picture->bytes);
  cover.source = picture->source;
  auto& decoded = decoded_[cover.id];
  if (!decoded) {
    if (std::optional<RgbaPicture> rgba = decodePicture(*picture, kPictureSide))
      decoded = std::make_shared<const RgbaPicture>(std::move(*rgba));
  }
  if (!decoded) {
    // The lookup above made an empty entry for this id. It is removed, and the song counts as
    // having no cover, with nothing written to the cache.
    decoded_.erase(cover.id);
    return SongCover{};
  }
  cover.picture = decoded;
  cover.file = cachedFile(*picture, cover.id);
  return cover;
}

}  // namespace orbitone
