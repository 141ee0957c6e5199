#pragma once
// The keys the app reacts to, with the names the control interface uses ("Escape", "A", "Left").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbitone {

enum class Key : std::uint8_t {
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Left, Right, Up, Down,
  Escape, Space, Return, Backspace, Tab, LeftShift, RightShift,
  // clang-format on
  Count
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// "A".."Z", "0".."9", "Left", "Right", "Up", "Down", "Escape", "Space", "Return", "Backspace",
// "Tab", "LeftShift", "RightShift".
const char* keyName(Key key);
// Case-sensitive; also accepts "Back" for Escape, the back key of phones.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace orbitone
