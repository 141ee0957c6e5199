#include "app/WindowOverlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"

namespace orbitone {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kFontPixels = 17.0f;

// Song names come in any script; these are the blocks DejaVu Sans covers that names use most,
// plus the shapes the play and pause pictures are drawn with.
constexpr ImWchar kGlyphRanges[] = {
    0x0020, 0x024F,  // Latin, Latin-1, Latin Extended A and B
    0x0370, 0x03FF,  // Greek
    0x0400, 0x052F,  // Cyrillic
    0x2000, 0x206F,  // punctuation (dashes, quotes, ellipsis)
    0x25A0, 0x25FF,  // geometric shapes (play and pause)
    0,
};

}  // namespace

WindowOverlay::WindowOverlay(GraphicsContext& context, Runtime& runtime) : runtime_(runtime) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the layout is the app's, not a file left in the working folder
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 6.0f;
  ImGui::GetStyle().FrameRounding = 4.0f;
  if (std::filesystem::exists(kFontPath))
    io.Fonts->AddFontFromFileTTF(kFontPath, kFontPixels, nullptr, kGlyphRanges);
  else
    logWarning("Window font ", kFontPath, " is missing; using the built-in font");
  ImGui_ImplSDL2_InitForOpenGL(context.window(), nullptr);
  ImGui_ImplOpenGL3_Init("#version 330 core");

  drawHook_ = runtime_.addHook(FramePhase::Present, [this, &context] {
    if (!frameReady_) return;
    int width = 0;
    int height = 0;
    context.drawableSize(&width, &height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  });
}

WindowOverlay::~WindowOverlay() {
  drawHook_.reset();
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void WindowOverlay::processEvent(const SDL_Event& event) {
  ImGui_ImplSDL2_ProcessEvent(&event);
}

bool WindowOverlay::wantsPointer() const {
  return ImGui::GetIO().WantCaptureMouse;
}

void WindowOverlay::beginFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  frameReady_ = false;
}

void WindowOverlay::endFrame() {
  ImGui::Render();
  frameReady_ = true;
}

}  // namespace orbitone
