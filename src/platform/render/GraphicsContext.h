#pragma once
// An OpenGL 3.3 core context: either headless (EGL surfaceless, no display needed) or owned by
// an SDL2 window. Everything after creation is the same GL code path.
#include <memory>
#include <string>

struct SDL_Window;

namespace orbitone {

class GraphicsContext {
 public:
  enum class Kind { Headless, Window };

  // Null when no context can be made (the reason goes to the developer log).
  static std::unique_ptr<GraphicsContext> createHeadless();
  static std::unique_ptr<GraphicsContext> createWindow(const std::string& title, int width,
                                                       int height);

  virtual ~GraphicsContext() = default;
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  Kind kind() const { return kind_; }
  bool hasWindow() const { return kind_ == Kind::Window; }
  virtual void makeCurrent() = 0;
  // Shows the window's back buffer; nothing for a headless context.
  virtual void present() = 0;
  // Size of the window's drawable in pixels (0 x 0 headless).
  virtual void drawableSize(int* width, int* height) const = 0;
  virtual SDL_Window* window() const { return nullptr; }

  // GL_RENDERER and GL_VERSION of the live context, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  std::string rendererName() const;
  std::string versionString() const;

 protected:
  explicit GraphicsContext(Kind kind) : kind_(kind) {}

 private:
  Kind kind_;
};

}  // namespace orbitone
