/*
 * Builds one line of text from the four lists of a NotAdded, with one clause for each list that
 * isn't empty, joined by "; ". Three of the lists go through addReason, which gives a whole list
 * one shared reason; the unusable entries carry a reason each in their own text, so their clause
 * is put together separately. A clause counts its whole list but spells out five entries at most.
 */
#include "import/ImportSummary.h"

namespace orbitone {

namespace {

constexpr std::size_t kNamesShown = 5;

// Seven names give five and then ", ... and 2 more"; exactly five give no tail. An empty list
// would come out as " ()", which addReason prevents by returning first.
std::string namesOf(const std::vector<std::string>& names) {
  std::string text = " (";
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i)
    text += (i ? ", " : "") + names[i];
  if (names.size() > kNamesShown)
    text += ", ... and " + std::to_string(names.size() - kNamesShown) + " more";
  return text + ")";
}

// `what` is the singular noun: with "song", two names start the clause "2 songs were not added: ".
void addReason(std::string& text, const std::vector<std::string>& names, const char* what,
               const char* whyOne, const char* whyMany) {
  if (names.empty()) return;
  if (!text.empty()) text += "; ";
  const bool one = names.size() == 1;
  text += std::to_string(names.size()) + " " + what + (one ? " was" : "s were") + " not added: ";
  text += (one ? whyOne : whyMany) + namesOf(names);
}

}  // namespace

std::string notAddedSummary(const NotAdded& refused) {
  std::string text;
  const char* sameName = "the list already has a song with the same file name";
  addReason(text, refused.sameName, "song", sameName, sameName);
  addReason(text, refused.notAudio, "file", "it holds no audio the player reads",
            "they hold no audio the player reads");
  addReason(text, refused.missing, "file", "it does not exist", "they do not exist");
  if (!refused.unusable.empty()) {
    // Each says its own reason.
    if (!text.empty()) text += "; ";
    const bool one = refused.unusable.size() == 1;
    text += std::to_string(refused.unusable.size()) + (one ? " file was" : " files were") +
            " not added: ";
    for (std::size_t i = 0; i < refused.unusable.size() && i < kNamesShown; ++i)
      text += (i ? ", " : "") + refused.unusable[i];
    if (refused.unusable.size() > kNamesShown)
      text += ", ... and " + std::to_string(refused.unusable.size() - kNamesShown) + " more";
  }
  return text;
}

}  // namespace orbitone
