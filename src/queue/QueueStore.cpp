/*
 * Turns the play queue into JSON text and back, catching parse, conversion and file errors so that
 * callers see a logged warning and a plain return value instead of an exception.
 */
#include "queue/QueueStore.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/FileSystem.h"

namespace orbitone {

KeptQueue readKeptQueue(const std::string& filePath) {
  KeptQueue kept;
  if (!fs::exists(filePath)) return kept;
  try {
    const nlohmann::json json = nlohmann::json::parse(fs::readText(filePath));
    // A missing "clips" or an entry that is not a string throws, and the handler then drops the
    // paths already read.
    for (const auto& path : json.at("clips")) kept.paths.push_back(path.get<std::string>());
    kept.index = json.value("index", 0);
  } catch (const std::exception& e) {
    logWarning("The kept queue in ", filePath,
               " could not be read, so the queue starts empty: ", e.what());
    return {};
  }
  return kept;
}

bool writeKeptQueue(const std::string& filePath, const KeptQueue& queue) {
  nlohmann::json json;
  json["clips"] = queue.paths;
  json["index"] = queue.index;
  try {
    const std::size_t slash = filePath.find_last_of('/');
    // "/a/b.json" creates "/a"; a bare file name or a file directly under "/" needs no folder.
    if (slash != std::string::npos && slash > 0) fs::createFolder(filePath.substr(0, slash));
    fs::writeTextAtomically(filePath, json.dump(2) + "\n");
  } catch (const std::exception& e) {
    logWarning("The queue could not be kept in ", filePath, ": ", e.what());
    return false;
  }
  return true;
}

}  // namespace orbitone
