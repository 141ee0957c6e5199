/*
 * Checks that operations can be called by target and name with JSON arguments, that values can be
 * read back as JSON, and that widgets can be bound to operations. The fixture registers a "Player"
 * target whose lambdas write into fixture fields, so each test makes a call through the registry
 * and then looks at those fields for the effect. The value test needs no registry and reads scene
 * objects straight through controlValue. The binding tests use handles returned by addOperation,
 * so an operation has to be registered before a widget is bound to it.
 */
#include "platform/control/ControlRegistry.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace orbitone {

namespace {

// A record of the system's own kind, passed by reference and read through its to_json.
struct Track {
  std::string title;
};
// Found by argument-dependent lookup, so it must stay in the same namespace as Track. A Track
// titled "a" reads as {"title":"a"}.
void to_json(Json& j, const Track& t) {
  j = {{"title", t.title}};
}

// The values are implicit, Off is 0 and On is 1, and the value test expects On to read as the
// number 1.
enum class Mode { Off, On };

}  // namespace

// A specialization has to sit in a namespace that encloses the primary template, which is why the
// unnamed namespace is closed above and reopened below. It must also come before the first
// operation that takes a Track.
template <>
struct ControlArg<Track> : ControlReferenceArg<Track> {
  // The same word is the kind registered in SetUp, the key in a {"track": index} argument and the
  // type shown by list(), so all of them must change together.
  static constexpr const char* type = "track";
};

namespace {

// The registered lambdas capture this and write to the fields below. A test proves that an
// operation ran, or did not run, by the field it would have changed.
class ControlRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tracks = {{"first"}, {"second"}};
    // Turns the index of a {"track": index} argument into a Track. With two tracks, 0 and 1
    // resolve and 9 throws "no track 9"; the check comes before the cast to an unsigned type,
    // where a negative index would turn into a huge one.
    registry.addReferenceKind("track", [this](int index) -> std::any {
      if (index < 0 || index >= static_cast<int>(tracks.size()))
        throw ControlError("no track " + std::to_string(index));
      // The std::any holds a copy of the Track, not a reference into the vector.
      return tracks[static_cast<std::size_t>(index)];
    });
    ControlTarget& player = registry.addTarget("Player");
    // Returns the running total, so results depend on the calls before: 5 and then 2 give 5 and 7.
    player.addOperation("Add", [this](int n) { return total += n; });
    player.addOperation("Scale", [](float f) { return f * 2.0f; });
    player.addOperation("Toggle", [this](bool on) { flag = on; });
    player.addOperation("Rename", [this](std::string n) { name = std::move(n); });
    // Play must stay the fifth operation added, because the list test reads it at index 4.
    player.addOperation("Play", [this](Track t) { played = t.title; });
    // Two operations share one name and differ in their number of arguments. Each stores its own
    // number in overload, which shows the one that was chosen.
    player.addOperation("Seek", [this](int) { overload = 1; });
    player.addOperation("Seek", [this](int, float) { overload = 2; });
    // Throws something other than ControlError on purpose, to show that a failure inside an
    // operation reaches the caller as a ControlError with the operation's name in front.
    player.addOperation("Fail", []() -> int { throw std::runtime_error("disk full"); });
    // The field is read when asked for, not when registered: total is 0 here, and get returns 7
    // after two calls of Add.
    player.watchField("total", total);
  }

  std::vector<Track> tracks;
  ControlRegistry registry;
  int total = 0;
  bool flag = false;
  std::string name;
  std::string played;
  int overload = 0;
};

TEST_F(ControlRegistryTest, TypedOperationsReceiveTheirArgumentsAndReturnJson) {
  EXPECT_EQ(registry.call("Player", "Add", {5}), 5);
  EXPECT_EQ(registry.call("Player", "Add", {2}), 7);
  EXPECT_EQ(registry.get("Player", "total"), 7);
  EXPECT_FLOAT_EQ(registry.call("Player", "Scale", {3}).get<float>(), 6.0f);  // an int is a float
  // An operation that returns nothing answers null.
  EXPECT_TRUE(registry.call("Player", "Toggle", {true}).is_null());
  EXPECT_TRUE(flag);
  registry.call("Player", "Rename", {"Music_playlist"});
  EXPECT_EQ(name, "Music_playlist");
  registry.call("Player", "Seek", {1});
  EXPECT_EQ(overload, 1);
  // Two arguments select the (int, float) overload, where the single argument above selected the
  // (int) one.
  registry.call("Player", "Seek", {1, 0.5});
  EXPECT_EQ(overload, 2);
}

TEST_F(ControlRegistryTest, ReferenceArgumentsAreResolvedByIndex) {
  // The argument list holds one element, the object {"track": 1}. Index 1 is the second track.
  registry.call("Player", "Play", Json::array({{{"track", 1}}}));
  EXPECT_EQ(played, "second");
}

TEST_F(ControlRegistryTest, BadRequestsAreRefusedWithTheirReasonAndChangeNothing) {
  // error is only a part of the expected message, matched with find, so a case may give the whole
  // text or just the piece that matters.
  struct Case {
    std::string target, op;
    Json args;
    std::string error;
  };
  // No arguments is written Json::array(), since empty braces would make null. The number cases
  // show that nothing is converted with loss: 1.5 is not cut to 1, 4294967296 (2 to the 32nd) does
  // not wrap to 0, and 1 does not pass for true.
  const std::vector<Case> cases = {
      {"Nobody", "Add", {1}, "unknown target: Nobody"},
      {"Player", "Jump", {1}, "unknown operation: Player.Jump"},
      {"Player", "Add", Json::array(), "Player.Add takes 1 argument, got 0"},
      {"Player", "Add", {1, 2}, "Player.Add takes 1 argument, got 2"},
      {"Player", "Seek", Json::array(), "Player.Seek takes"},
      {"Player", "Add", {"1"}, "argument 1 of Player.Add must be an int, got a string"},
      {"Player", "Add", {1.5}, "must be an int, got a float"},
      {"Player", "Add", {4294967296LL}, "must be an int"},
      {"Player", "Toggle", {1}, "must be a bool, got an int"},
      {"Player", "Rename", {nullptr}, "must be a string, got null"},
      {"Player", "Scale", {"x"}, "must be a float"},
      {"Player", "Play", {1}, "must be {\"track\": index}"},
      {"Player", "Play", Json::array({{{"song", 1}}}), "must be {\"track\": index}"},
      {"Player", "Play", Json::array({{{"track", "1"}}}), "must be {\"track\": index}"},
      {"Player", "Play", Json::array({{{"track", 9}}}), "no track 9"},
      {"Player", "Add", {{"n", 1}}, "\"args\" of Player.Add must be an array"},
      {"Player", "Fail", Json::array(), "Player.Fail failed: disk full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target + "." + c.op + " " + c.args.dump());
    try {
      registry.call(c.target, c.op, c.args);
      // Reached only when the call returned, which is itself the failure. An exception of another
      // type is not caught here and fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const ControlError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
  // Each refused Add would have raised total, so 0 shows that arguments are checked before the
  // operation runs.
  EXPECT_EQ(total, 0);
  EXPECT_TRUE(played.empty());
  EXPECT_THROW(registry.get("Player", "missing"), ControlError);
  EXPECT_THROW(registry.get("Nobody", "total"), ControlError);
}

TEST_F(ControlRegistryTest, ListShowsOperationsWithArgumentTypesAndFields) {
  Json list = registry.list();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["name"], "Player");
  EXPECT_EQ(list[0]["fields"], Json::array({"total"}));
  // Overloads are listed as separate entries in the order they were added, so both argument lists
  // are collected and compared together.
  Json seeks = Json::array();
  for (const auto& op : list[0]["operations"])
    if (op["name"] == "Seek") seeks.push_back(op["args"]);
  EXPECT_EQ(seeks, Json::parse(R"([["int"],["int","float"]])"));
  // Counting from 0, the order in SetUp is Add, Scale, Toggle, Rename, Play.
  Json play = list[0]["operations"][4];
  EXPECT_EQ(play["name"], "Play");
  EXPECT_EQ(play["args"], Json::array({"track"}));
}

TEST(ControlValueTest, WidgetsAndObjectsReadAsTheirStateAndReferencesAsTheirPath) {
  Runtime runtime;
  SceneObject* panel = runtime.createObject("Panel");
  auto* label = runtime.createObject("Time", panel)->add<Label>("1:05");
  auto* slider = runtime.createObject("Progress", panel)->add<Slider>(0.0f, 90.0f, 30.0f);
  auto* button = runtime.createObject("Share", panel)->add<Button>();
  button->setInteractable(false);
  auto* image = runtime.createObject("Cover", panel)->add<Image>(Sprite{"pause"});
  // Only the panel is switched off, yet the label below must read as inactive too, since active
  // takes the parents into account.
  panel->setActive(false);

  Json l = controlValue(*label);
  EXPECT_EQ(l["text"], "1:05");
  EXPECT_EQ(l["active"], false);  // its panel is hidden
  Json s = controlValue(*slider);
  EXPECT_EQ(s["value"], 30.0);
  EXPECT_EQ(s["min"], 0.0);
  EXPECT_EQ(s["max"], 90.0);
  EXPECT_EQ(controlValue(*button)["interactable"], false);
  EXPECT_EQ(controlValue(*image)["sprite"], "pause");
  Json o = controlValue(*panel);
  EXPECT_EQ(o["path"], "/Panel");
  EXPECT_EQ(o["active"], false);
  // A field holding a widget or an object (a reference) reads as the object's path.
  EXPECT_EQ(controlValue(label), "/Panel/Time");
  EXPECT_EQ(controlValue(panel), "/Panel");
  // A null element keeps its place in the array as null, so positions still match the vector.
  EXPECT_EQ(controlValue(std::vector<Button*>{button, nullptr}),
            Json::parse(R"(["/Panel/Share",null])"));
  // The cast gives the null pointer a widget type, so this takes the same route as a real Label
  // pointer.
  EXPECT_TRUE(controlValue(static_cast<Label*>(nullptr)).is_null());

  EXPECT_EQ(controlValue(glm::vec3(1, 2, 3)), Json::parse("[1.0,2.0,3.0]"));
  EXPECT_EQ(controlValue(glm::vec4(0, 0, 0, 0.5f)), Json::parse("[0.0,0.0,0.0,0.5]"));
  // glm's constructor takes w first, so the leading 1 here comes out last.
  EXPECT_EQ(controlValue(glm::quat(1, 0, 0, 0)), Json::parse("[0.0,0.0,0.0,1.0]"));  // x y z w
  EXPECT_EQ(controlValue(Mode::On), 1);
  EXPECT_EQ(controlValue(std::optional<int>{}), nullptr);
  // A shared pointer reads as the object it holds, unlike a widget pointer, which reads as a path.
  std::vector<std::shared_ptr<Track>> list{std::make_shared<Track>(Track{"a"}), nullptr};
  EXPECT_EQ(controlValue(list), Json::parse(R"([{"title":"a"},null])"));
  std::vector<glm::vec2> points{{1, 2}};
  EXPECT_EQ(controlValue(points), Json::parse("[[1.0,2.0]]"));
}

TEST(ControlBindingTest, BoundWidgetsRunTheRegisteredOperations) {
  Runtime runtime;
  ControlRegistry registry;
  int presses = 0;
  float volume = 0.0f;
  int stepped = 0;
  ControlTarget& script = registry.addTarget("Script");
  // The returned handle is what bind takes below. The lambdas refer to the locals above, so those
  // must outlive every click.
  auto next = script.addOperation("Next", [&] { ++presses; });
  auto changeVolume = script.addOperation("ChangeVolume", [&](float v) { volume = v; });
  auto step = script.addOperation("Step", [&](int by) {
    if (by < 0) throw std::runtime_error("backwards");
    stepped += by;
  });
  auto* nextButton = runtime.createObject("Next")->add<Button>();
  auto* stepButton = runtime.createObject("Step")->add<Button>();
  auto* slider = runtime.createObject("Volume")->add<Slider>(0.0f, 1.0f, 1.0f);
  auto* failing = runtime.createObject("Back")->add<Button>();
  registry.bind(*nextButton, next);
  // The 3 is stored with the binding and passed on each click, as a button has no value of its
  // own. The slider below is bound without one and passes its new value.
  registry.bind(*stepButton, step, 3);
  registry.bind(*slider, changeVolume);
  registry.bind(*failing, step, -1);

  EXPECT_TRUE(nextButton->click());
  EXPECT_EQ(presses, 1);
  nextButton->setInteractable(false);
  nextButton->click();
  EXPECT_EQ(presses, 1);
  stepButton->click();
  EXPECT_EQ(stepped, 3);
  slider->slideTo(0.25f);
  EXPECT_FLOAT_EQ(volume, 0.25f);

  // The log is shared by the whole process; clearing it makes sure the message found below comes
  // from this click.
  DevLog::instance().clear();
  failing->click();  // a failing operation shows in the log, the frame goes on
  EXPECT_TRUE(DevLog::instance().contains("Script.Step failed: backwards"));

  ASSERT_EQ(registry.bindings().size(), 4u);
  // Bindings are kept in the order they were made, so index 1 is the step button with its fixed
  // argument 3.
  EXPECT_EQ(registry.bindings()[1].path, "/Step");
  EXPECT_EQ(registry.bindings()[1].operation, "Script.Step");
  EXPECT_EQ(registry.bindings()[1].args, Json::array({3}));

  // A handle from registering carries the operation itself; one made of names is called by name.
  ASSERT_TRUE(next.callable());
  next();
  EXPECT_EQ(presses, 2);
  const ControlOperationRef<> byName("Script", "Next");
  EXPECT_FALSE(byName.callable());
  auto* named = runtime.createObject("Named")->add<Button>();
  registry.bind(*named, byName);
  // This click must find Script.Next through the registry by its names. The count reaches 3: one
  // click, one direct call of the handle, and this one.
  named->click();
  EXPECT_EQ(presses, 3);
}

TEST(ControlBindingTest, BindingAnOperationThatIsNotRegisteredFailsNamingTheWidget) {
  Runtime runtime;
  ControlRegistry registry;
  ControlRegistry other;
  // The handle is valid but belongs to the other registry. Binding must look the operation up in
  // its own registry and refuse it.
  auto elsewhere = other.addTarget("Script").addOperation("Next", [] {});
  auto* next = runtime.createObject("Panel")->add<Button>();
  auto* slider = runtime.createObject("Volume")->add<Slider>(0.0f, 1.0f, 1.0f);

  // Returns the error text of a refused bind, or "bound" when nothing was thrown, so a bind that
  // wrongly succeeds shows up as a plain mismatch.
  auto failure = [](auto bindIt) -> std::string {
    try {
      bindIt();
    } catch (const ControlError& e) {
      return e.what();
    }
    return "bound";
  };
  EXPECT_EQ(failure([&] { registry.bind(*next, ControlOperationRef<>{}); }),
            "Button /Panel is bound to an operation that was never registered");
  EXPECT_EQ(failure([&] { registry.bind(*next, elsewhere); }),
            "Button /Panel is bound to Script.Next, which does not exist");
  EXPECT_EQ(failure([&] { registry.bind(*slider, ControlOperationRef<float>{}); }),
            "Slider /Volume is bound to an operation that was never registered");
  // A refused bind leaves no binding behind.
  EXPECT_FALSE(registry.isBound(*next));
}

}  // namespace
}  // namespace orbitone
