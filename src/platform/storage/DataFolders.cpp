/*
 * Works out folder paths afresh on each call: overrides set in the process come first, then
 * environment variables, then built-in defaults. The overrides are shared between threads under
 * one mutex, and an empty one means not set. Nothing here creates a folder or checks that it
 * exists.
 */
#include "platform/storage/DataFolders.h"

#include <cstdlib>
#include <mutex>

namespace orbitone {

namespace {
std::mutex gMutex;
std::string gOverride;
std::string gInstallOverride;

std::string stripTrailingSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}
}  // namespace

std::string DataFolders::persistent() {
  std::lock_guard lock(gMutex);
  if (!gOverride.empty()) return gOverride;
  if (const char* env = std::getenv("ORBITONE_DATA_DIR"); env && *env)
    return stripTrailingSlash(env);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return stripTrailingSlash(std::string(xdg)) + "/orbitone";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/orbitone";
}

std::string DataFolders::settings() {
  {
    // Released before persistent is called below, which takes the same non-recursive mutex;
    // holding it across that call would deadlock.
    std::lock_guard lock(gMutex);
    if (!gOverride.empty()) return gOverride;
  }
  if (const char* env = std::getenv("ORBITONE_DATA_DIR"); env && *env) return persistent();
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
    return stripTrailingSlash(std::string(xdg)) + "/orbitone";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.config/orbitone";
}

std::string DataFolders::installation() {
  {
    std::lock_guard lock(gMutex);
    if (!gInstallOverride.empty()) return gInstallOverride;
  }
  if (const char* env = std::getenv("ORBITONE_INSTALL_DIR"); env && *env)
    return stripTrailingSlash(env);
  return persistent() + "/install";
}

// Also replaces an installation folder set earlier, so a separate one has to be set after this
// call. An empty dir clears both overrides.
void DataFolders::setDataDir(const std::string& dir) {
  std::lock_guard lock(gMutex);
  gOverride = stripTrailingSlash(dir);
  gInstallOverride = gOverride.empty() ? "" : gOverride + "/install";
}

void DataFolders::setInstallationDir(const std::string& dir) {
  std::lock_guard lock(gMutex);
  gInstallOverride = stripTrailingSlash(dir);
}

std::string DataFolders::join(const std::string& folder, const std::string& name) {
  // No slash is added here, as it would turn a relative name into an absolute path.
  if (folder.empty()) return name;
  if (folder.back() == '/' || (!name.empty() && name.front() == '/')) return folder + name;
  return folder + "/" + name;
}

}  // namespace orbitone
