#include "screen/AppCore.h"

#include "platform/core/Log.h"
#include "platform/render/CpuRenderer.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Renderer.h"

namespace orbitone {

namespace {

std::shared_ptr<AudioEngine> openMixer(const AudioEngine::Options& options) {
  std::shared_ptr<AudioEngine> engine = AudioEngine::create(options);
  if (!engine) logWarning(AppCore::kSilentNotice);
  return engine;
}

std::unique_ptr<Renderer> openRenderer(GraphicsContext* graphics) {
  if (!graphics) return nullptr;
  graphics->makeCurrent();
  return std::make_unique<Renderer>(*graphics);
}

}  // namespace

AppCore::AppCore(const Options& options)
    : graphics_(options.graphics),
      engine_(openMixer(options.audio)),
      renderer_(openRenderer(options.graphics)),
      cpuRenderer_(options.cpuPictures ? std::make_unique<CpuRenderer>() : nullptr),
      runtime_(options.clock),
      input_(runtime_),
      screen_(attachAndBuild(options.screen)) {}

ScreenParts AppCore::attachAndBuild(const ScreenConfig& config) {
  // Before the screen: its sources and listener join the runtime's mixer as they are made.
  if (engine_) engine_->attach(runtime_);
  runtime_.setRenderer(renderer_.get());
  runtime_.setCpuRenderer(cpuRenderer_.get());
  return buildScreen(runtime_, registry_, config);
}

AppCore::~AppCore() {
  // Camera feeds of running recordings let go of their GL objects with the screen's
  // components, so the context is current while the runtime goes.
  if (graphics_) graphics_->makeCurrent();
  if (engine_) engine_->detach();
}

}  // namespace orbitone
