#pragma once
// Something shown while the user is active and gone after a few idle seconds: the transport
// bar of the clean view comes back with a pointer move or a key and fades away again once the
// user leaves it alone. Times are the frame clock's seconds, so headless runs see the same.
namespace orbitone {

class IdleReveal {
 public:
  float idleSeconds = 3.0f;
  float fadeInSeconds = 0.12f;
  float fadeOutSeconds = 0.4f;

  // Activity: shows (fading in when it was gone) and restarts the idle wait.
  void wake(double now);
  // Gone at once (the clean view ended, or began).
  void hide() { shown_ = false; }
  // 0 gone, 1 fully shown.
  float alpha(double now) const;
  // From the wake until the fade-out is over.
  bool shown(double now) const;

 private:
  bool shown_ = false;
  double since_ = 0.0;
  double lastActivity_ = 0.0;
};

}  // namespace orbitone
