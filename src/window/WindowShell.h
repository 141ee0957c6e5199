#pragma once
// The window's layout over the visuals: the rail of tabs, the current tab's sliding panel (its
// page is drawn by the page functions), the transport bar, the settings menu, the help panel,
// the dialogs, the first-run hints and the notifications. Every value comes from the screen's
// objects each frame and every action goes to their buttons, sliders and components; the only
// state kept here is what the window itself owns (fullscreen, the keyboard's wishes).
#include <SDL.h>

#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/ui/IdleReveal.h"
#include "window/WindowLayout.h"

namespace orbitone {

class ControlRegistry;
class Runtime;
struct ScreenParts;

class WindowShell {
 public:
  WindowShell(Runtime& runtime, ScreenParts& parts, ControlRegistry& registry);

  struct Frame {
    glm::vec2 display{0.0f};
    float scale = 1.0f;
    bool choosing = false;  // the file chooser is open
    bool fullscreen = false;
    bool filesOver = false;  // files are dragged over the window (not dropped yet)
  };
  // Lays out this frame's widgets; returns the layout (the renderer centres the visuals in its
  // stage).
  WindowLayout draw(const Frame& frame);

  // A key the window got (not typed into a text field). Returns true when it was a shortcut.
  bool key(SDL_Keycode key, Uint16 modifiers);
  // Any pointer movement over the window: in the clean view the transport bar comes back
  // (the panels stay hidden) until the pointer has been still for a few seconds.
  void pointerMoved();
  // A sideways scroll in wheel steps, positive to the right: the tab strip's swipe.
  void scrolledSideways(float steps);
  // Two or more fingers on a touch screen, their centre at `x` pixels; `lifted` when one left.
  void fingers(float x);
  void fingersLifted();
  // Escape: closes the topmost open thing; false when nothing was open.
  bool closeTopmost();
  // A message for the user (from the log's warnings and errors).
  void notify(const std::string& text, LogLevel level);

  // What the window should do at the end of the frame.
  bool wantsFullscreenToggle() {
    const bool w = fullscreenToggle_;
    fullscreenToggle_ = false;
    return w;
  }
  bool wantsLeaveFullscreen() {
    const bool w = leaveFullscreen_;
    leaveFullscreen_ = false;
    return w;
  }
  bool helpShown() const;
  // The transport bar is on screen: with the panels, or on its own in the clean view.
  bool barShown() const;
  // The drop target was drawn this frame.
  bool dropTargetShown() const { return dropTargetShown_; }
  // The clip queue's panel belongs beside the playlist tab while the panels show.
  bool showsQueue() const;

  // Drawn beside "Add music": the other ways to import.
  std::function<void()> importButtons;
  // Drawn on the visuals tab: the visual-set choice and its presets.
  std::function<void()> visualSetsSection;
  // Drawn on the playlist tab when the user turns from the songs to the clip queue.
  std::function<void()> queueSection;

 private:
  void drawRail(const WindowLayout& l, const Frame& f);
  void drawPanel(const WindowLayout& l, const Frame& f);
  void drawBar(const WindowLayout& l, const Frame& f);
  void drawMenu(const WindowLayout& l);
  void drawHelp(const WindowLayout& l);
  void drawDialogs(const Frame& f);
  void drawHints(const WindowLayout& l);
  void drawNotice(const WindowLayout& l);
  void drawDropTarget(const WindowLayout& l, const Frame& f);
  void followSwipe(const Frame& f);
  double now() const;
  void seekBy(float seconds);
  void volumeBy(float step);
  void toggleSoundRecording();
  // M: the volume to nothing, and back to where it was.
  void toggleMute();
  void toggleVideoRecording();

  Runtime& runtime_;
  ScreenParts& parts_;
  ControlRegistry& registry_;
  bool fullscreen_ = false;
  float unmutedVolume_ = 1.0f;
  // When the tutorial chip was first shown in this run, and how long it stays.
  static constexpr double kHintSeconds = 45.0;
  double hintsSince_ = -1.0;
  bool fullscreenToggle_ = false;
  bool leaveFullscreen_ = false;
  // The clean view's bar, back for a while after the pointer moves or a key.
  IdleReveal barPeek_;
  bool dropTargetShown_ = false;
  bool fingerSwipe_ = false;  // the strip's swipe is the fingers', not the mouse's
};

}  // namespace orbitone
