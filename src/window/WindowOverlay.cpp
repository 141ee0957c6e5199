#include "window/WindowOverlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <new>

#include "platform/core/Log.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"
#include "window/WindowTheme.h"

namespace orbitone {

namespace {
// The overlay's heap goes through the program's own operator new, like the rest of the frame's
// work, so a check for allocation-free frames sees it too.
void* overlayAlloc(std::size_t size, void*) {
  return ::operator new(size, std::nothrow);
}
void overlayFree(void* block, void*) {
  ::operator delete(block);
}
}  // namespace

WindowOverlay::WindowOverlay(GraphicsContext& context, Runtime& runtime) : runtime_(runtime) {
  IMGUI_CHECKVERSION();
  ImGui::SetAllocatorFunctions(overlayAlloc, overlayFree);
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the layout is the app's, not a file left in the working folder
  fonts_.rebuild(scale_);
  theme::apply(scale_);
  ImGui_ImplSDL2_InitForOpenGL(context.window(), nullptr);
  ImGui_ImplOpenGL3_Init("#version 330 core");

  drawHook_ = runtime_.addHook(FramePhase::Present, [this, &context] {
    if (!frameReady_ || !drawn_) return;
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
  // New characters (a song name in another script) or a new display scale: the atlas is built
  // again before this frame, once.
  if (fonts_.needsRebuild(scale_)) {
    const bool rescaled = fonts_.needsRebuild(scale_) && scale_ != builtScale_;
    fonts_.rebuild(scale_);
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    if (rescaled) theme::apply(scale_);
    builtScale_ = scale_;
  }
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  frameReady_ = false;
}

void WindowOverlay::endFrame() {
  ImGui::Render();
  frameReady_ = true;
}

std::uint64_t WindowOverlay::drawSignature() const {
  FrameSignature signature;
  const ImDrawData* data = ImGui::GetDrawData();
  if (!data || !data->Valid) return 0;
  signature.add(data->DisplaySize);
  signature.add(data->FramebufferScale);
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    signature.add(list->VtxBuffer.Data, static_cast<std::size_t>(list->VtxBuffer.size_in_bytes()));
    signature.add(list->IdxBuffer.Data, static_cast<std::size_t>(list->IdxBuffer.size_in_bytes()));
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      signature.add(cmd.ClipRect);
      signature.add(cmd.TextureId);
      signature.add(cmd.ElemCount);
    }
  }
  return signature.value();
}

}  // namespace orbitone
