// A stand-in screen until the real one is assembled: a few widgets and a "Demo" target, enough
// to drive the control interface and the headless app end to end.
#include "screen/Screen.h"

#include "platform/control/ControlRegistry.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace orbitone {

namespace {

class DemoCounter : public Component {
 public:
  int _count = 0;
  int _frames = 0;
  float _volume = 0.5f;
  std::string _name = "demo";
  glm::vec3 position{1.0f, 2.0f, 3.0f};
  Label* _title = nullptr;

  int Add(int amount) {
    _count += amount;
    if (_title) _title->setText("Count " + std::to_string(_count));
    return _count;
  }
  void SetVolume(float volume) { _volume = volume; }
  // Returns at once; the line comes once the stepped clock has run `seconds`.
  void Countdown(float seconds) { startRoutine(countdown(seconds)); }

  const char* typeName() const override { return "DemoCounter"; }

 protected:
  void onFrame() override {
    ++_frames;
    if (Input::of(runtime()).keyDown(Key::Escape)) AppLifecycle::requestQuit();
  }

 private:
  Routine countdown(float seconds) {
    co_await waitSeconds(seconds);
    logInfo("Countdown done after ", seconds, " s");
  }
};

}  // namespace

void buildScreen(Runtime& runtime, ControlRegistry& registry) {
  SceneObject* canvas = runtime.createObject("Canvas");
  auto* demo = runtime.createObject("Demo", canvas)->addComponent<DemoCounter>();
  demo->_title = runtime.createObject("Title", canvas)->addComponent<Label>("Count 0");
  auto* next = runtime.createObject("Next", canvas)->addComponent<Button>();
  auto* volume = runtime.createObject("Volume", canvas)->addComponent<Slider>(0.0f, 1.0f, 0.5f);
  SceneObject* hidden = runtime.createObject("Hidden", canvas);
  hidden->addComponent<Button>();
  hidden->setActive(false);

  ControlTarget& target = registry.addTarget("Demo");
  target.addOperation("Add", [demo](int amount) { return demo->Add(amount); })
      .addOperation("SetName", [demo](std::string name) { demo->_name = std::move(name); })
      .addOperation("SetVolume", [demo](float v) { demo->SetVolume(v); })
      .addOperation("Countdown", [demo](float seconds) { demo->Countdown(seconds); })
      .addOperation("Echo", [](Json value) { return value; })
      .watchField("_count", demo->_count)
      .watchField("_frames", demo->_frames)
      .watchField("_volume", demo->_volume)
      .watchField("_name", demo->_name)
      .watchField("position", demo->position)
      .watchField("_title", demo->_title);
  registry.bindButton(next, "Demo", "Add", Json::array({1}));
  registry.bindSliderValue(volume, "Demo", "SetVolume");
}

}  // namespace orbitone
