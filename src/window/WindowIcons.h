#pragma once
// The window's icons, drawn as vector shapes on ImGui's draw lists so they are crisp at any
// scale, and the icon buttons built on them (hover, pressed, disabled and focus states, and a
// tooltip that names the shortcut).
#include <imgui.h>

namespace orbitone {

class Button;

enum class Icon {
  Play,
  Pause,
  Next,
  Previous,
  RepeatAll,
  RepeatOne,
  Record,
  Stop,
  Folder,
  Settings,
  Playlist,
  Spectrum,
  Manual,
  Volume,
  Mute,
  Eye,
  Help,
  Close,
  Fullscreen,
  Trash,
  Plus,
  Minus,
  Microphone,
  Walk,
  Cube,
  Chevron,
  Shuffle,
};

// Draws `icon` centred at `centre` in a box `size` points wide; `turns` rotates it (0.5 = a
// half turn), as the settings menu's main button turns.
void drawIcon(ImDrawList* list, Icon icon, ImVec2 centre, float size, ImU32 colour,
              float turns = 0.0f);

struct IconButtonLook {
  float size = 40.0f;       // points, before the display scale
  bool current = false;     // the chosen tab, the repeat mode on: drawn in the accent colour
  bool accent = false;      // the main action (play): a filled round button
  ImVec4 tint{0, 0, 0, 0};  // overrides the icon colour when alpha > 0 (recording amber)
  float turns = 0.0f;
};

// A round icon button. `model` decides whether it may be pressed (a missing or unusable
// button draws at half opacity and takes no click); the click goes to the model's handlers.
// `tooltip` is shown on hover. Returns true when it was clicked.
bool iconButton(const char* id, Icon icon, Button* model, const char* tooltip,
                const IconButtonLook& look = {});
// The same for an action with no model button (fullscreen, help).
bool iconAction(const char* id, Icon icon, const char* tooltip, const IconButtonLook& look = {});

}  // namespace orbitone
