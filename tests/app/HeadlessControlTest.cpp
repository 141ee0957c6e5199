// The headless app driven end to end through its control interface, as scripts drive it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ChildApp.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

using test::ChildApp;

class HeadlessControlTest : public ::testing::Test {
 protected:
  test::TempDir dir{"headless"};
  ChildApp app{{"--headless", "--control", "-", "--data-dir", dir.file("data")},
               dir.file("stderr.txt")};

  Json call(const std::string& op, Json args = Json::array()) {
    return app.request({{"cmd", "call"}, {"target", "Demo"}, {"op", op}, {"args", args}});
  }
  Json field(const std::string& name) {
    return app.request({{"cmd", "get"}, {"target", "Demo"}, {"field", name}});
  }
};

TEST_F(HeadlessControlTest, ListCallGetTreeAndPressReachTheScreen) {
  Json list = app.request({{"cmd", "list"}, {"id", 1}});
  EXPECT_EQ(list["ok"], true);
  EXPECT_EQ(list["id"], 1);
  ASSERT_FALSE(list["targets"].empty());
  Json demo = list["targets"][0];
  EXPECT_EQ(demo["name"], "Demo");
  EXPECT_NE(demo["fields"].dump().find("\"_count\""), std::string::npos);
  EXPECT_NE(demo["operations"].dump().find(R"({"args":["int"],"name":"Add"})"), std::string::npos);

  EXPECT_EQ(call("Add", {2}), Json::parse(R"({"ok":true,"result":2})"));
  EXPECT_EQ(field("_count")["value"], 2);
  EXPECT_EQ(field("position")["value"], Json::parse("[1.0,2.0,3.0]"));
  EXPECT_EQ(call("Echo", {{{"song", 2}}})["result"], Json::parse(R"({"song":2})"));

  // The button is bound to Demo.Add(1): a press is the same call.
  EXPECT_EQ(app.request({{"cmd", "press"}, {"path", "/Canvas/Next"}})["result"], true);
  EXPECT_EQ(field("_title")["value"]["text"], "Count 3");
  EXPECT_EQ(app.request({{"cmd", "press"}, {"path", "/Canvas/Hidden"}})["result"], false);
  EXPECT_EQ(app.request({{"cmd", "slide"}, {"path", "/Canvas/Volume"}, {"value", 0.75}})["ok"],
            true);
  EXPECT_EQ(field("_volume")["value"], 0.75);

  Json tree = app.request({{"cmd", "tree"}, {"path", "/Canvas"}});
  ASSERT_EQ(tree["ok"], true);
  EXPECT_EQ(tree["tree"]["path"], "/Canvas");
  std::vector<std::string> children;
  for (const auto& c : tree["tree"]["children"]) children.push_back(c["name"]);
  EXPECT_EQ(children, (std::vector<std::string>{"Demo", "Title", "Next", "Volume", "Hidden"}));
  EXPECT_EQ(tree["tree"]["children"][4]["active"], false);
}

TEST_F(HeadlessControlTest, StepAdvancesTheSteppedClockAndRoutinesLogThroughIt) {
  Json start = app.request({{"cmd", "log"}});
  std::size_t since = start["next"];
  // Starting a routine answers at once; its line comes only once enough time has been stepped.
  EXPECT_EQ(call("Countdown", {0.5}), Json::parse(R"({"ok":true,"result":null})"));
  Json before = app.request({{"cmd", "step"}, {"frames", 20}, {"dt", 0.02}});
  EXPECT_EQ(before["frames"], 20);
  EXPECT_NEAR(before["time"].get<double>(), 0.4, 1e-9);
  EXPECT_EQ(app.request({{"cmd", "log"}, {"since", since}})["lines"], Json::array());

  app.request({{"cmd", "step"}, {"frames", 5}, {"dt", 0.02}});
  Json log = app.request({{"cmd", "log"}, {"since", since}});
  EXPECT_EQ(log["lines"], Json::parse(R"([{"level":"info","text":"Countdown done after 0.5 s"}])"));
  EXPECT_EQ(log["next"], since + 1);
  EXPECT_EQ(app.request({{"cmd", "log"}, {"since", log["next"]}})["lines"], Json::array());
  EXPECT_EQ(field("_frames")["value"], 25);
}

TEST_F(HeadlessControlTest, BadRequestsAnswerErrorsAndTheAppGoesOn) {
  struct Case {
    std::string line, error;
  };
  const std::vector<Case> cases = {
      {"{not json", "malformed request"},
      {"42", "a request must be a JSON object"},
      {R"({"cmd":"fly"})", "unknown command: fly"},
      {R"({"cmd":"call","target":"Nobody","op":"Add","args":[1]})", "unknown target: Nobody"},
      {R"({"cmd":"call","target":"Demo","op":"Subtract","args":[1]})",
       "unknown operation: Demo.Subtract"},
      {R"({"cmd":"get","target":"Demo","field":"_missing"})", "unknown field: Demo._missing"},
      {R"({"cmd":"call","target":"Demo","op":"Add","args":[1,2]})",
       "Demo.Add takes 1 argument, got 2"},
      {R"({"cmd":"call","target":"Demo","op":"Add","args":["one"]})",
       "argument 1 of Demo.Add must be an int"},
      {R"({"cmd":"call","target":"Demo","op":"SetName","args":[false]})",
       "must be a string, got a bool"},
      {R"({"cmd":"snapshot","path":"x.png","camera":"Main Camera","width":64,"height":64})",
       "snapshot is not available"},
      {R"({"cmd":"capture","path":"x.wav"})", "capture is not available"},
  };
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    if (line.front() == '{' && line.back() == '}')
      line.insert(line.size() - 1, ",\"id\":" + std::to_string(++id));
    app.send(line);
    auto answer = app.readLine();
    ASSERT_TRUE(answer);
    Json a = Json::parse(*answer);
    EXPECT_EQ(a["ok"], false);
    EXPECT_NE(a.value("error", "").find(c.error), std::string::npos) << *answer;
  }
  app.send("   ");  // blank lines are no requests and get no answer
  EXPECT_EQ(call("Add", {5})["result"], 5);
  EXPECT_EQ(field("_count")["value"], 5);
}

TEST_F(HeadlessControlTest, QuitAnswersAndEndsTheRun) {
  EXPECT_EQ(app.request({{"cmd", "quit"}, {"id", "bye"}}),
            Json::parse(R"({"ok":true,"id":"bye"})"));
  EXPECT_EQ(app.readLine(), std::nullopt);
  EXPECT_EQ(app.wait(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("data")));
}

TEST_F(HeadlessControlTest, TheBackKeyEndsTheRunAfterItsFrame) {
  EXPECT_EQ(app.request({{"cmd", "key"}, {"key", "Escape"}})["ok"], true);
  Json stepped = app.request({{"cmd", "step"}, {"frames", 50}});
  EXPECT_EQ(stepped["frames"], 1);
  EXPECT_EQ(stepped["quit"], true);
  EXPECT_EQ(app.readLine(), std::nullopt);
  EXPECT_EQ(app.wait(), 0);
}

TEST_F(HeadlessControlTest, EndOfInputEndsTheRun) {
  EXPECT_EQ(call("Add", {1})["ok"], true);
  app.closeInput();
  EXPECT_EQ(app.readLine(), std::nullopt);
  EXPECT_EQ(app.wait(), 0);
}

TEST(AppCommandLineTest, UsageErrorsExitTwoAndPlainRunsExitZero) {
  test::TempDir dir{"cli"};
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string stderrHas, stdoutHas;
  };
  const std::vector<Case> cases = {
      {{}, 0, "", "orbitone 0.1.0"},
      {{"--version"}, 0, "", "orbitone 0.1.0"},
      {{"--help"}, 0, "", "usage: orbitone"},
      {{"--bogus"}, 2, "unknown option: --bogus", ""},
      {{"--headless"}, 2, "--headless needs --control", ""},
      {{"--control", "-"}, 2, "--control needs --headless", ""},
      {{"--headless", "--control"}, 2, "--control needs a value", ""},
      {{"--headless", "--control", "-", "--data-dir"}, 2, "--data-dir needs a value", ""},
      {{"--headless", "--control", dir.file("missing.jsonl")}, 1, "cannot read", ""},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    auto result = test::runApp(c.args, dir.path());
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_NE(result.err.find(c.stderrHas), std::string::npos) << result.err;
    EXPECT_NE(result.out.find(c.stdoutHas), std::string::npos) << result.out;
    if (c.exitCode == 2) {
      EXPECT_NE(result.err.find("usage: orbitone"), std::string::npos);
      EXPECT_TRUE(result.out.empty());
    }
  }
}

}  // namespace
}  // namespace orbitone
