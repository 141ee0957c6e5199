// The presenter drawn by the real Dear ImGui, with no window: the pointer is fed to ImGui as
// the SDL backend would feed it, and what reaches the widgets is checked.
#include "platform/ui/WidgetPresenter.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace orbitone {
namespace {

// One ImGui context over a 400 x 300 display, every widget in one undecorated window at the
// origin, one frame per call.
class ImGuiFrames {
 public:
  ImGuiFrames() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(400.0f, 300.0f);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  }
  ~ImGuiFrames() { ImGui::DestroyContext(); }

  // Runs a frame with the pointer at `pointer`, the left button `down`; `draw` lays out widgets.
  void frame(ImVec2 pointer, bool down, const std::function<void()>& draw) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = pointer;
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("test", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    draw();
    ImGui::End();
    ImGui::Render();
  }
  // A click: a frame pressed at `pointer`, then one released there.
  void click(ImVec2 pointer, const std::function<void()>& draw) {
    frame(pointer, true, draw);
    frame(pointer, false, draw);
  }
};

// Where the last drawn widget sits, read during a frame.
struct ItemRect {
  ImVec2 min, max;
  void read() {
    min = ImGui::GetItemRectMin();
    max = ImGui::GetItemRectMax();
  }
  ImVec2 at(float fraction) const {
    return ImVec2(min.x + (max.x - min.x) * fraction, (min.y + max.y) * 0.5f);
  }
};

const ImVec2 kAway(390.0f, 290.0f);

TEST(WidgetPresenterTest, ASliderDragIsPressThenValuesThenReleaseAndNeverWritesBackOnItsOwn) {
  Runtime runtime;
  Slider* slider = runtime.createObject("Progress")->add<Slider>(0.0f, 200.0f, 0.0f);
  std::vector<std::string> events;
  slider->addPressHandler([&] { events.push_back("press"); });
  slider->addChangeHandler([&](float v) {
    // What the slider's owner relies on: a value from a drag arrives while it is held.
    events.push_back(std::string(slider->held() ? "held " : "free ") +
                     std::to_string(static_cast<int>(v / 10.0f + 0.5f) * 10));
  });
  slider->addReleaseHandler([&] { events.push_back("release"); });

  ImGuiFrames imgui;
  ItemRect rect{};
  auto draw = [&] {
    presentSlider(slider, "progress", 300.0f);
    rect.read();
  };
  imgui.frame(kAway, false, draw);
  // The model moves (playback) while nobody touches the slider: shown, never sent back.
  slider->setValueWithoutNotify(120.0f);
  imgui.frame(kAway, false, draw);
  EXPECT_TRUE(events.empty());
  EXPECT_FLOAT_EQ(slider->value(), 120.0f);

  imgui.frame(rect.at(0.25f), true, draw);
  imgui.frame(rect.at(0.75f), true, draw);
  imgui.frame(rect.at(0.75f), false, draw);
  imgui.frame(kAway, false, draw);
  EXPECT_EQ(events, (std::vector<std::string>{"press", "held 50", "held 150", "release"}));
  EXPECT_NEAR(slider->value(), 150.0f, 5.0f);
  EXPECT_FALSE(slider->held());
}

TEST(WidgetPresenterTest, AHoldTheUserNoLongerMakesIsLetGo) {
  Runtime runtime;
  Slider* slider = runtime.createObject("Progress")->add<Slider>(0.0f, 1.0f, 0.0f);
  int releases = 0;
  slider->addReleaseHandler([&] { ++releases; });
  ImGuiFrames imgui;
  slider->press();  // held, but not by this pointer
  imgui.frame(kAway, false, [&] { presentSlider(slider, "s"); });
  EXPECT_FALSE(slider->held());
  EXPECT_EQ(releases, 1);
}

TEST(WidgetPresenterTest, ButtonsTakeClicksOnlyWhenUsable) {
  struct Case {
    const char* name;
    bool interactable;
    bool objectActive;
    int clicks;
  };
  for (const Case& c : {Case{"usable", true, true, 1}, Case{"not interactable", false, true, 0},
                        Case{"hidden", true, false, 0}}) {
    SCOPED_TRACE(c.name);
    Runtime runtime;
    SceneObject* object = runtime.createObject("Next");
    runtime.createObject("Text", object)->add<Label>("Next");
    Button* button = object->add<Button>();
    button->setInteractable(c.interactable);
    object->setActive(c.objectActive);
    int clicks = 0;
    button->addClickHandler([&] { ++clicks; });

    ImGuiFrames imgui;
    ItemRect rect{};
    auto draw = [&] {
      presentButton(button);
      rect.read();
    };
    imgui.frame(kAway, false, draw);
    imgui.click(rect.at(0.5f), draw);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(buttonCaption(*button), "Next");
  }
}

TEST(WidgetPresenterTest, ListEntriesAndImageButtonsForwardTheirClicks) {
  Runtime runtime;
  SceneObject* entry = runtime.createObject("Song");
  // A name ImGui would otherwise cut at "##" and take the rest as an id.
  runtime.createObject("Text", entry)->add<Label>("Intro ## Live.mp3");
  Button* entryButton = entry->add<Button>();
  SceneObject* play = runtime.createObject("Play");
  Image* image = play->add<Image>(Sprite{"pause"});
  Button* playButton = play->add<Button>();
  int entryClicks = 0;
  int playClicks = 0;
  entryButton->addClickHandler([&] { ++entryClicks; });
  playButton->addClickHandler([&] { ++playClicks; });

  ImGuiFrames imgui;
  ItemRect entryRect{};
  ItemRect playRect{};
  auto draw = [&] {
    presentListEntry(entryButton, false);
    entryRect.read();
    presentImageButton(playButton, image);
    playRect.read();
  };
  imgui.frame(kAway, false, draw);
  imgui.click(entryRect.at(0.5f), draw);
  imgui.click(playRect.at(0.5f), draw);
  EXPECT_EQ(entryClicks, 1);
  EXPECT_EQ(playClicks, 1);
  EXPECT_STREQ(spriteGlyph(Sprite{"pause"}), "\u25AE\u25AE Pause");
  EXPECT_STREQ(spriteGlyph(Sprite{"play"}), "\u25B6  Play");
  EXPECT_STREQ(spriteGlyph(Sprite{"shuffle"}), "shuffle");
}

}  // namespace
}  // namespace orbitone
