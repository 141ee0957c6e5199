/*
 * Translates between keys and their names through one table, where a name's position is the key's
 * numeric value.
 */
#include "platform/input/Key.h"

#include <array>

namespace orbitone {

namespace {

// The order must match the values of Key, because both lookups go by position.
constexpr std::array<const char*, kKeyCount> kNames = {
    "A",      "B",     "C",      "D",         "E",    "F",         "G",         "H",
    "I",      "J",     "K",      "L",         "M",    "N",         "O",         "P",
    "Q",      "R",     "S",      "T",         "U",    "V",         "W",         "X",
    "Y",      "Z",     "0",      "1",         "2",    "3",         "4",         "5",
    "6",      "7",     "8",      "9",         "Left", "Right",     "Up",        "Down",
    "Escape", "Space", "Return", "Backspace", "Tab",  "LeftShift", "RightShift"};

}  // namespace

const char* keyName(Key key) {
  auto index = static_cast<std::size_t>(key);
  // A value outside the table gives an empty string, not null.
  return index < kKeyCount ? kNames[index] : "";
}

std::optional<Key> keyFromName(std::string_view name) {
  // A second name for Escape, accepted only here; keyName() gives "Escape".
  if (name == "Back") return Key::Escape;
  for (std::size_t i = 0; i < kKeyCount; ++i)
    if (name == kNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace orbitone
