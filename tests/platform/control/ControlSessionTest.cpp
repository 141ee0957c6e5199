/*
 * Drives a control session with lines of JSON and checks both the JSON answers and what happened
 * in the running scene. The fixture builds a small scene with a button, a slider and a component
 * that asks to quit on Escape, and gives the session a stepper that advances the runtime. Most
 * tests send one line through handleLine and parse the answer, while the served step uses
 * serveLine and then asks its reply for the rest, slice by slice. Key, axis and touch commands
 * only feed the input, so a step has to follow before the scene sees them. The quit request and
 * the log outlive a single test and are reset where they matter.
 */
#include "platform/control/ControlSession.h"

#include <gtest/gtest.h>

#include "platform/core/AppLifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace orbitone {
namespace {

// The back key quits, the way the app shell does it.
class QuitOnBack : public Component {
 public:
  int frames = 0;

 protected:
  // Counts before it looks at the key, so the frame that asks to quit is included in the count.
  void onFrame() override {
    ++frames;
    if (Input::of(runtime()).keyDown(Key::Escape)) AppLifecycle::requestQuit();
  }
};

// The fields are built in the order they are declared. The runtime and registry must come before
// the input and session that are constructed from them.
class ControlSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The quit request is static and not part of the runtime, so one left by an earlier test would
    // end stepping here. TearDown clears it again for the tests that follow.
    AppLifecycle::resetQuit();
    quitter = runtime.createObject("Shell")->add<QuitOnBack>();
    SceneObject* canvas = runtime.createObject("Canvas");
    button = runtime.createObject("Play", canvas)->add<Button>();
    button->addClickHandler([this] { ++clicks; });
    slider = runtime.createObject("Volume", canvas)->add<Slider>(0.0f, 1.0f, 1.0f);
    // The three slider handlers append to one string, so a single comparison checks the order of
    // the events as well as their values.
    slider->addPressHandler([this] { events += "press "; });
    slider->addChangeHandler(
        [this](float v) { events += "set " + std::to_string(v).substr(0, 4) + " "; });
    slider->addReleaseHandler([this] { events += "release"; });
    // The session does not step frames by itself. Without this call a step command answers "step
    // is not available", as the session without input shows further down.
    session.setFrameStepper([this](double dt) { runtime.step(dt); });
  }
  void TearDown() override { AppLifecycle::resetQuit(); }

  // Json::parse throws on invalid text, so every send also checks that the answer is valid JSON.
  Json send(const std::string& line) { return Json::parse(session.handleLine(line)); }
  // Checks that the answer is a refusal and returns its message. EXPECT is used because ASSERT
  // cannot stand in a function that returns a value.
  static std::string errorOf(const Json& answer) {
    EXPECT_EQ(answer["ok"], false) << answer.dump();
    return answer.value("error", "");
  }

  Runtime runtime;
  Input input{runtime};
  ControlRegistry registry;
  ControlSession session{runtime, registry, &input};
  QuitOnBack* quitter = nullptr;
  Button* button = nullptr;
  Slider* slider = nullptr;
  int clicks = 0;
  std::string events;
};

TEST_F(ControlSessionTest, MalformedRequestsAnswerAnErrorEchoingTheId) {
  struct Case {
    std::string line, error;
  };
  // Each line is paired with a part of its expected error. The line with a zero byte is given its
  // length explicitly, since a plain C string would end at that byte. 1e12 is refused as no
  // integer because JSON reads it as a floating-point number, even though its value is whole.
  const std::vector<Case> cases = {
      {"{\"cmd\":", "malformed request"},
      {"[1,2]", "a request must be a JSON object"},
      {"{\"id\":7}", "missing \"cmd\""},
      {"{\"cmd\":3,\"id\":7}", "\"cmd\" must be a string"},
      {"{\"cmd\":\"dance\",\"id\":7}", "unknown command: dance"},
      {"{\"cmd\":\"call\",\"op\":\"Next\",\"id\":7}", "missing \"target\""},
      {"{\"cmd\":\"get\",\"target\":\"Script\",\"field\":\"x\",\"id\":7}",
       "unknown target: Script"},
      {"{\"cmd\":\"tree\",\"path\":\"/Nowhere\",\"id\":7}", "no object at /Nowhere"},
      {"{\"cmd\":\"press\",\"path\":\"/Canvas/Volume\",\"id\":7}", "no button at /Canvas/Volume"},
      {"{\"cmd\":\"slide\",\"path\":\"/Canvas/Play\",\"value\":1,\"id\":7}", "no slider at"},
      {"{\"cmd\":\"slide\",\"path\":\"/Canvas/Volume\",\"value\":\"1\",\"id\":7}",
       "\"value\" must be a number"},
      {"{\"cmd\":\"key\",\"key\":\"F13\",\"id\":7}", "unknown key: F13"},
      {"{\"cmd\":\"key\",\"key\":\"A\",\"state\":\"held\",\"id\":7}", "\"state\" must be"},
      {"{\"cmd\":\"axis\",\"name\":\"Jump\",\"value\":1,\"id\":7}", "unknown axis: Jump"},
      {"{\"cmd\":\"step\",\"frames\":-1,\"id\":7}", "\"frames\" must be 0..1000000"},
      {"{\"cmd\":\"step\",\"frames\":1.5,\"id\":7}", "\"frames\" must be an integer"},
      {"{\"cmd\":\"step\",\"frames\":1e12,\"id\":7}", "\"frames\" must be an integer"},
      {"{\"cmd\":\"step\",\"dt\":0,\"id\":7}", "\"dt\" must be more than 0"},
      {"{\"cmd\":\"log\",\"since\":-2,\"id\":7}", "\"since\" must not be negative"},
      {"{\"cmd\":\"snapshot\",\"path\":\"x.png\",\"id\":7}", "snapshot is not available"},
      {"{\"cmd\":\"capture\",\"stop\":true,\"id\":7}", "capture is not available"},
      // Bytes that are not UTF-8, bare or in a string: the error quotes them, still as UTF-8.
      {"\xff", "malformed request"},
      {"{\"cmd\":\"caf\xe9\"}", "malformed request"},
      {std::string("{\"cmd\":\"list\",\"x\":\"\0\x80\"}", 22), "malformed request"},
      // Nesting past the limit is refused before parsing; brackets inside strings do not count.
      {"{\"cmd\":\"list\",\"id\":" + std::string(80000, '[') + std::string(80000, ']') + "}",
       "nested deeper than 64"},
      {"{\"cmd\":\"list\",\"id\":" + std::string(65, '[') + std::string(65, ']') + "}",
       "nested deeper than 64"},
      {std::string(ControlSession::kMaxLineBytes + 1, ' '), "longer than 16 MB"},
      // A number past the range of a double is no parse error but out of range.
      {"{\"cmd\":\"list\",\"x\":1e466}", "malformed request"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Json answer = send(c.line);
    EXPECT_NE(errorOf(answer).find(c.error), std::string::npos) << answer.dump();
    // The id can only be echoed once the line has been parsed, so it is checked for the cases that
    // carry the number 7 and not for the malformed ones.
    if (c.line.find("\"id\":7") != std::string::npos) {
      EXPECT_EQ(answer["id"], 7);
    }
  }
  // No refused request may have run a frame or clicked the button.
  EXPECT_EQ(runtime.clock().frameCount(), 0u);
  EXPECT_EQ(clicks, 0);
  // The request object itself counts as one level, so 63 brackets inside it reach exactly the
  // limit of 64. The 70 braces in "s" would go past it if text inside strings were counted.
  const std::string deepest = std::string(63, '[') + std::string(63, ']');
  EXPECT_EQ(send("{\"cmd\":\"list\",\"id\":" + deepest + ",\"s\":\"" + std::string(70, '{') +
                 "\"}")["id"],
            Json::parse(deepest));
  // And it goes on answering.
  EXPECT_EQ(send(R"({"cmd":"list","id":"after"})"),
            Json::parse(R"({"ok":true,"targets":[],"id":"after"})"));
}

TEST_F(ControlSessionTest, PressAndSlideActLikeAUserAndRespectUnusableWidgets) {
  EXPECT_EQ(send(R"({"cmd":"press","path":"/Canvas/Play"})")["result"], true);
  EXPECT_EQ(clicks, 1);
  button->setInteractable(false);
  // An unusable button is not an error: the request is valid and the answer only says that the
  // press had no effect.
  EXPECT_EQ(send(R"({"cmd":"press","path":"/Canvas/Play"})")["result"], false);
  EXPECT_EQ(clicks, 1);

  Json slid = send(R"({"cmd":"slide","path":"/Canvas/Volume","value":0.25})");
  EXPECT_EQ(slid["result"], true);
  EXPECT_EQ(slid["value"], 0.25);
  // One slide goes through the whole gesture, press, change and release, so handlers see what a
  // user's drag would give them.
  EXPECT_EQ(events, "press set 0.25 release");
  EXPECT_EQ(send(R"({"cmd":"slide","path":"/Canvas/Volume","value":9})")["value"], 1.0);  // clamped
  // Hiding the canvas makes the slider below it unusable, although the slider itself was not
  // touched.
  runtime.find("/Canvas")->setActive(false);
  events.clear();
  EXPECT_EQ(send(R"({"cmd":"slide","path":"/Canvas/Volume","value":0})")["result"], false);
  EXPECT_EQ(events, "");
  // Still 1.0 from the clamped slide above, so the refused slide to 0 did not move it. The slider
  // is the first component listed for its object.
  EXPECT_EQ(send(R"({"cmd":"get","path":"/Canvas/Volume"})")["value"]["components"][0]["value"],
            1.0);
}

TEST_F(ControlSessionTest, KeysTakeEffectInTheNextStepAndTheBackKeyEndsStepping) {
  EXPECT_EQ(send(R"({"cmd":"step","frames":3})")["frames"], 3);
  EXPECT_EQ(send(R"({"cmd":"key","key":"Escape"})")["ok"], true);
  // Sending the key has only queued it. The quit comes from the component's onFrame, which needs a
  // step to run.
  EXPECT_FALSE(session.quitRequested());
  Json stepped = send(R"({"cmd":"step","frames":100,"dt":0.02})");
  // Of the 100 frames asked for, only the one that sees Escape runs. With the 3 before it, the
  // runtime and the component both stand at 4.
  EXPECT_EQ(stepped["frames"], 1);
  EXPECT_EQ(stepped["quit"], true);
  EXPECT_EQ(stepped["frame"], 4);
  EXPECT_EQ(quitter->frames, 4);
  EXPECT_TRUE(session.quitRequested());
}

TEST_F(ControlSessionTest, AServedStepRunsASliceAtATimeAndAnswersWithItsIdAtTheEnd) {
  // Unlike handleLine, serveLine may return before the work is finished; the caller then has to
  // call rest until it gives a text that is not empty.
  ControlReply reply = session.serveLine(R"({"cmd":"step","frames":50,"id":"s"})");
  ASSERT_FALSE(reply.done());
  // A slice that is already over still runs one frame.
  int slices = 0;
  std::string answer;
  // The limit of 100 keeps the test from hanging if the answer never comes.
  while (answer.empty() && slices < 100) {
    // The deadline is already reached when it is passed, so every call runs the minimum of one
    // frame and 50 frames take 50 slices.
    answer = reply.rest(ControlReply::Clock::now());
    ++slices;
  }
  EXPECT_EQ(slices, 50);
  EXPECT_EQ(quitter->frames, 50);
  Json done = Json::parse(answer);
  EXPECT_EQ(done["frames"], 50);
  EXPECT_EQ(done["id"], "s");
  // Refusals and every other command are answered at once.
  ControlReply refused = session.serveLine(R"({"cmd":"step","frames":-1,"id":3})");
  // A refused step has no frames to run, so its answer is complete at once and can be read without
  // calling rest.
  ASSERT_TRUE(refused.done());
  EXPECT_EQ(Json::parse(refused.answer)["id"], 3);
  EXPECT_TRUE(session.serveLine(R"({"cmd":"log"})").done());
  EXPECT_TRUE(session.serveLine("not json").done());
}

TEST_F(ControlSessionTest, AxisAndTouchCommandsFeedTheInput) {
  send(R"({"cmd":"axis","name":"Horizontal","value":1})");
  send(R"({"cmd":"touch","id":2,"phase":"began","x":10,"y":20})");
  // One step with default values makes both commands visible; the touch is still in its first
  // phase in that frame.
  send(R"({"cmd":"step"})");
  EXPECT_EQ(input.axis("Horizontal"), 1.0f);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.touch(0).position, glm::vec2(10, 20));
  EXPECT_NE(errorOf(send(R"({"cmd":"touch","phase":"pinch","x":0,"y":0})")).find("\"phase\""),
            std::string::npos);

  // Built without an input and without a stepper, so commands that need either must be refused by
  // name.
  ControlSession noInput(runtime, registry);
  EXPECT_EQ(Json::parse(noInput.handleLine(R"({"cmd":"key","key":"A"})"))["error"],
            "key is not available");
  EXPECT_EQ(Json::parse(noInput.handleLine(R"({"cmd":"step"})"))["error"], "step is not available");
}

TEST_F(ControlSessionTest, HandlersServeSnapshotAndCaptureOnceSet) {
  Json seen;
  session.setCommandHandler("capture", [&](const Json& request) -> Json {
    seen = request;
    // A ControlError thrown by a handler turns into the error text of the answer.
    if (request.value("path", "") == "/no/such/dir/x.wav") throw ControlError("cannot write");
    return {{"path", request.value("path", "")}};
  });
  EXPECT_EQ(send(R"({"cmd":"capture","path":"out.wav","id":1})"),
            Json::parse(R"({"ok":true,"path":"out.wav","id":1})"));
  EXPECT_EQ(seen["path"], "out.wav");
  EXPECT_EQ(errorOf(send(R"({"cmd":"capture","path":"/no/such/dir/x.wav"})")), "cannot write");
  // The handler would have accepted a missing path, so this refusal comes from the session before
  // the handler is called. With "stop" no path is needed.
  EXPECT_EQ(errorOf(send(R"({"cmd":"capture"})")), "missing \"path\"");
  EXPECT_EQ(send(R"({"cmd":"capture","stop":true})")["ok"], true);
  EXPECT_EQ(errorOf(send(R"({"cmd":"snapshot","path":"x.png"})")), "snapshot is not available");
}

TEST_F(ControlSessionTest, LogReturnsLinesFromTheGivenIndexAndTheNextOne) {
  // The log is shared by the whole process, and the indexes below count from this clear.
  DevLog::instance().clear();
  logInfo("first");
  logWarning("second");
  Json all = send(R"({"cmd":"log"})");
  EXPECT_EQ(
      all["lines"],
      Json::parse(R"([{"level":"info","text":"first"},{"level":"warning","text":"second"}])"));
  // "next" is the index to pass as "since" in the following request, so a client reads each line
  // once: after two lines it is 2, and asking from 2 gives only the third.
  EXPECT_EQ(all["next"], 2);
  logError("third");
  Json later = send(R"({"cmd":"log","since":2})");
  EXPECT_EQ(later["lines"], Json::parse(R"([{"level":"error","text":"third"}])"));
  EXPECT_EQ(later["next"], 3);
  // An index past the end is no error and gives no lines.
  EXPECT_EQ(send(R"({"cmd":"log","since":99})")["lines"], Json::array());
}

TEST_F(ControlSessionTest, AnswersStayOneLineAndValidJsonWhateverTheText) {
  registry.addTarget("Script").addOperation("Echo", [](std::string s) { return s; });
  std::string answer =
      session.handleLine(R"({"cmd":"call","target":"Script","op":"Echo","args":["a\nb\u0000c"]})");
  // A line break ends an answer for whoever reads it by lines, so one inside the text must stay
  // escaped.
  EXPECT_EQ(answer.find('\n'), std::string::npos);
  // The length of 5 keeps the zero byte in the middle from ending the expected text.
  EXPECT_EQ(Json::parse(answer)["result"], std::string("a\nb\0c", 5));
  // Bytes that are not UTF-8 (a file name on disk) still give a parseable answer.
  registry.addTarget("Files").addOperation("Name", [] { return std::string("caf\xe9.mp3"); });
  std::string latin = session.handleLine(R"({"cmd":"call","target":"Files","op":"Name"})");
  // Only that the answer parses and reports success is checked, not what became of the byte.
  EXPECT_EQ(Json::parse(latin)["ok"], true);
}

}  // namespace
}  // namespace orbitone
