/*
 * Translates SDL events into calls on an Input. Keyboard, mouse and touch events return true even
 * when they queue nothing, such as a key without a Key value or a button other than the left.
 * Mouse events that SDL makes up from touches are dropped, so a finger arrives through the touch
 * calls alone.
 */
#include "platform/input/SdlInputFeed.h"

namespace orbitone {

std::optional<Key> keyFromSdl(SDL_Keycode code) {
  // Relies on the letters being consecutive both in SDL's codes and in Key: SDLK_c is 2 past
  // SDLK_a and gives Key::A + 2, which is Key::C. The digits work the same way.
  if (code >= SDLK_a && code <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  switch (code) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
      return Key::Return;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    default:
      return std::nullopt;
  }
}

bool feedSdlEvent(Input& input, const SDL_Event& event, glm::vec2 windowSize) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is consumed here, so holding a key down gives one pressKey.
      if (event.key.repeat) return true;
      auto key = keyFromSdl(event.key.keysym.sym);
      if (!key) return true;
      if (event.type == SDL_KEYDOWN)
        input.pressKey(*key);
      else
        input.releaseKey(*key);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;  // the touch events carry it
      input.movePointer(
          {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)},
          {static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)});
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return true;
      if (event.type == SDL_MOUSEBUTTONDOWN)
        input.pressPointer();
      else
        input.releasePointer();
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int finger = static_cast<int>(event.tfinger.fingerId);
      glm::vec2 position{event.tfinger.x * windowSize.x, event.tfinger.y * windowSize.y};
      if (event.type == SDL_FINGERDOWN)
        input.beginTouch(finger, position);
      else if (event.type == SDL_FINGERMOTION)
        input.moveTouch(finger, position);
      else
        input.endTouch(finger, position);
      return true;
    }
    case SDL_WINDOWEVENT:
      // Keys let go while another window has the focus may send no up event here, so everything is
      // released now. The result stays false because this is still a window event.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.releaseAll();
      return false;
    default:
      return false;
  }
}

}  // namespace orbitone
