/*
 * Keeps integers in a map that mirrors one JSON file: reload fills the map from the file, and each
 * change writes the whole map back through save. Reads are answered from memory alone. Failures to
 * read or write the file are logged rather than thrown, so callers carry on with what is in
 * memory. The shared settings store hangs on the runtime, and settingsOf checks its path on each
 * call.
 */
#include "platform/storage/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"

namespace orbitone {

namespace {

// The settings file; one left in the data folder by an earlier version is moved over once.
std::string settingsFile() {
  const std::string wanted = DataFolders::join(DataFolders::settings(), "store.json");
  const std::string earlier = DataFolders::join(DataFolders::persistent(), "store.json");
  if (wanted != earlier && !fs::exists(wanted) && fs::exists(earlier)) {
    try {
      fs::createFolder(DataFolders::settings());
      // The old file goes only after the new one is completely written; a failure before that
      // leaves it in place and in use.
      fs::writeTextAtomically(wanted, fs::readText(earlier));
      fs::remove(earlier);
      logInfo("Settings moved to ", wanted);
    } catch (const std::exception& e) {
      logWarning("Settings stay in ", earlier, ": ", e.what());
      return earlier;
    }
  }
  return wanted;
}

}  // namespace

KeyValueStore& KeyValueStore::settingsOf(Runtime& runtime) {
  if (!runtime.settingsStore())
    runtime.setSettingsStore(std::make_shared<KeyValueStore>(openSettings()));
  KeyValueStore& store = *runtime.settingsStore();
  const std::string wanted = DataFolders::join(DataFolders::settings(), "store.json");
  // The path differs after the data folder changed, and also while settingsFile had to fall back
  // to the earlier file, in which case each call tries the move again.
  if (store.filePath_ != wanted) {
    store.filePath_ = settingsFile();
    store.reload();
  }
  return store;
}

KeyValueStore KeyValueStore::openSettings() {
  return KeyValueStore(settingsFile());
}

KeyValueStore::KeyValueStore(std::string filePath) : filePath_(std::move(filePath)) {
  reload();
}

void KeyValueStore::reload() {
  values_.clear();
  if (!fs::exists(filePath_)) return;
  try {
    // Parsing finishes before the first value is stored, so damaged text leaves the map empty.
    // From {"a": 7, "b": 0.5} only "a" is taken.
    auto json = nlohmann::json::parse(fs::readText(filePath_));
    for (auto it = json.begin(); it != json.end(); ++it)
      if (it.value().is_number_integer()) values_[it.key()] = it.value().get<int>();
  } catch (const std::exception& e) {
    // A damaged store loses only the first-run flags; the app still starts.
    logWarning("Store file unreadable, starting empty: ", e.what());
  }
}

bool KeyValueStore::has(const std::string& key) const {
  return values_.count(key) != 0;
}

int KeyValueStore::get(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void KeyValueStore::set(const std::string& key, int value) {
  values_[key] = value;
  save();
}

void KeyValueStore::remove(const std::string& key) {
  // An unknown key changes nothing, so the file is not rewritten.
  if (values_.erase(key)) save();
}

void KeyValueStore::removeAll() {
  values_.clear();
  save();
}

void KeyValueStore::save() const {
  try {
    auto slash = filePath_.find_last_of('/');
    if (slash != std::string::npos) fs::createFolder(filePath_.substr(0, slash));
    // Starting from an object makes an empty store save as {} instead of null.
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [k, v] : values_) json[k] = v;
    fs::writeTextAtomically(filePath_, json.dump(2) + "\n");
  } catch (const std::exception& e) {
    logError("Could not save the store: ", e.what());
  }
}

}  // namespace orbitone
