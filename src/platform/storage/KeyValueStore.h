#pragma once
// A small persistent store of integers, kept as JSON in one file and rewritten atomically
// (temporary file, then rename) on every change.
#include <map>
#include <string>

namespace orbitone {

class Runtime;

class KeyValueStore {
 public:
  // The app's settings, "store.json" in the settings folder, held by its runtime: made on
  // first use, and moved to the new folder when the data folder changes.
  static KeyValueStore& settingsOf(Runtime& runtime);
  // The settings file as it is now, for reading before an app exists (or after).
  static KeyValueStore openSettings();
  explicit KeyValueStore(std::string filePath);

  bool has(const std::string& key) const;
  int get(const std::string& key, int fallback = 0) const;
  void set(const std::string& key, int value);
  void remove(const std::string& key);
  void removeAll();
  const std::string& filePath() const { return filePath_; }
  // Re-reads the file (used when the data folder changes).
  void reload();

 private:
  void save() const;
  std::string filePath_;
  std::map<std::string, int> values_;
};

}  // namespace orbitone
