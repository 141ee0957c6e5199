#pragma once
// Shows what the songs' tags say: each song entry reads "Title - Artist  3:40" (the file name
// when the file has no title), and the now-playing line "Title - Artist" with the album. The
// song's own name stays its file name; only the labels change. Runs after the controller each
// frame, so the now-playing line it sets is the one drawn.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace orbitone {

class Script;
class TagLibrary;

class SongTagLabels : public Component {
 public:
  const char* typeName() const override { return "SongTagLabels"; }

  // The controller whose labels these are; they stop when it goes (its object may be
  // destroyed before this one).
  void follow(Script* controller);
  TagLibrary* library = nullptr;  // the controller's (`links.tags`) when null

  // The texts for one song: the list entry's and the now-playing line's.
  static std::string entryText(const struct AudioTags* tags, const std::string& fileName);
  static std::string nowPlayingText(const struct AudioTags* tags, const std::string& fileName);

 protected:
  void onLateFrame() override;

 private:
  void relabelEntries();
  TagLibrary* tagsInUse() const;

  Script* player_ = nullptr;
  std::weak_ptr<const bool> playerAlive_;

  std::uint64_t seenVersion_ = ~std::uint64_t(0);
  std::size_t seenCount_ = 0;
  const void* seenFirst_ = nullptr;
  std::string rawNow_;    // the name the controller last wrote
  std::string shownNow_;  // what it became
  std::uint64_t nowVersion_ = 0;
};

}  // namespace orbitone
