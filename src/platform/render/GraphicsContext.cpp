/*
 * Creates OpenGL 3.3 core contexts in two ways: through EGL with no surface, or through SDL with a
 * window. Each factory builds an object, calls its open(), and hands it out only if that
 * succeeded, with the new context already current on the calling thread. A failed open() logs the
 * reason and leaves the cleanup to the destructor, which therefore copes with a partly opened
 * object.
 */
#include "platform/render/GraphicsContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"

namespace orbitone {

// Needs a current context: glGetString returns null without one, which becomes an empty string
// here.
std::string GraphicsContext::rendererName() const {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return text ? text : "";
}

std::string GraphicsContext::versionString() const {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return text ? text : "";
}

namespace {

// With no surface bound there is no default framebuffer to draw to, so rendering has to go into
// framebuffer objects.
class HeadlessContext final : public GraphicsContext {
 public:
  HeadlessContext() : GraphicsContext(Kind::Headless) {}
  ~HeadlessContext() override {
    if (display_ == EGL_NO_DISPLAY) return;
    // EGL only marks a context for deletion while it is current, so it is released first to be
    // freed at once. This affects the calling thread alone.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    // No eglTerminate: the display is one per process and other contexts may still live on it.
  }

  bool open() {
    // Without a display the default EGL display fails; Mesa's surfaceless platform needs none.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail("eglGetPlatformDisplayEXT is missing");
    display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY) return fail("no surfaceless EGL display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display_, &major, &minor)) {
      // Forgetting the display makes the destructor return early instead of making EGL calls on a
      // display that was never initialised.
      display_ = EGL_NO_DISPLAY;
      return fail("eglInitialize failed");
    }
    // eglCreateContext makes a context for the API bound on this thread, and EGL's default is
    // OpenGL ES, so this must come first.
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("eglBindAPI(OpenGL) failed");
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &configCount) || configCount == 0)
      config = nullptr;  // surfaceless contexts may go without a config
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) return fail("eglCreateContext failed");
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
      return fail("eglMakeCurrent without a surface failed");
    return true;
  }

  void makeCurrent() override {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
  }
  void present() override {}
  void drawableSize(int* width, int* height) const override {
    if (width) *width = 0;
    if (height) *height = 0;
  }

 private:
  static bool fail(const char* why) {
    // eglGetError also resets the stored error, so it is read once, right after the failing call.
    logWarning("Headless GL context: ", why, " (EGL error 0x", std::hex, eglGetError(), ")");
    return false;
  }

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
};

class WindowContext final : public GraphicsContext {
 public:
  WindowContext() : GraphicsContext(Kind::Window) {}
  // Tears down in reverse order of creation: the context, then the window it draws to, then the
  // video subsystem. The null checks cover an open() that stopped halfway.
  ~WindowContext() override {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      // Last SDL user gone: let SDL release what it keeps process-wide (its bus connection).
      if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
  }

  bool open(const std::string& title, int width, int height) {
    // Video that is already running belongs to someone else; ownsVideo_ stays false then, and the
    // destructor leaves the subsystem up.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video");
      ownsVideo_ = true;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high-DPI allowed, the drawable can have more pixels than the requested width and
    // height, so viewport sizes should come from drawableSize().
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return fail("SDL_CreateWindow");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail("SDL_GL_CreateContext");
    SDL_GL_MakeCurrent(window_, context_);
    // Asks for buffer swaps in step with the display's refresh. The result is ignored, so a driver
    // that refuses still yields a usable context.
    SDL_GL_SetSwapInterval(1);
    return true;
  }

  void makeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }
  void present() override { SDL_GL_SwapWindow(window_); }
  void drawableSize(int* width, int* height) const override {
    SDL_GL_GetDrawableSize(window_, width, height);
  }
  SDL_Window* window() const override { return window_; }

 private:
  static bool fail(const char* what) {
    logWarning("Window GL context: ", what, " failed: ", SDL_GetError());
    return false;
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool ownsVideo_ = false;
};

}  // namespace

std::unique_ptr<GraphicsContext> GraphicsContext::createHeadless() {
  auto context = std::make_unique<HeadlessContext>();
  // Returning null destroys the half-opened object, and its destructor frees whatever open() had
  // acquired.
  if (!context->open()) return nullptr;
  return context;
}

std::unique_ptr<GraphicsContext> GraphicsContext::createWindow(const std::string& title, int width,
                                                               int height) {
  auto context = std::make_unique<WindowContext>();
  if (!context->open(title, width, height)) return nullptr;
  return context;
}

}  // namespace orbitone
