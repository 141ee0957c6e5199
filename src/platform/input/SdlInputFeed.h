#pragma once
// Hands the window's SDL events to an Input.
#include <SDL.h>

#include <optional>

#include "platform/input/Input.h"

namespace orbitone {

// Our key for an SDL key code; the phone back key (AC_BACK) is Escape.
std::optional<Key> keyFromSdl(SDL_Keycode code);

// Queues what `event` means for `input`; false for events that are not input. Touch positions
// are scaled to `windowSize` pixels (SDL gives them as 0..1).
bool feedSdlEvent(Input& input, const SDL_Event& event, glm::vec2 windowSize);

}  // namespace orbitone
