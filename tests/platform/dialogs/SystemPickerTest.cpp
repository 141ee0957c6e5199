// The chain of choosers: the desktop portal on a private bus (a stand-in portal answering as
// the real one does), stand-in zenity and kdialog scripts on the PATH, and the in-app browser
// when nothing else answers.
#include "platform/dialogs/SystemPicker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/bus/BusConnection.h"
#include "platform/bus/BusObject.h"
#include "platform/dialogs/FileBrowser.h"
#include "support/PrivateBus.h"
#include "support/StandinPrograms.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

using namespace std::chrono_literals;

// A portal that answers OpenFile with `code` and `uris`, remembering the options it was given.
class PortalStandin {
 public:
  PortalStandin(const std::string& address, std::uint32_t code, std::vector<std::string> uris)
      : code_(code), uris_(std::move(uris)) {
    connection_ = BusConnection::openAddress(address);
    connection_->claimName("org.freedesktop.portal.Desktop");
    BusInterfaceSpec spec;
    spec.name = "org.freedesktop.portal.FileChooser";
    spec.methods.push_back(
        {"OpenFile", "ssa{sv}", "o", [this](const std::vector<BusValue>& a, BusRefusal&) {
           title_ = a.at(1).asText();
           options_ = a.at(2);
           // Without a handle_token, pending_ stays empty, the loop below emits no Response, and
           // the picker under test would stay Open until answer() gives up.
           const BusValue* token = options_.find("handle_token");
           // The answer goes to the path built from the caller's name and its token, which
           // the chooser predicted and watches.
           client_ = object_->caller();
           pending_ = token ? token->asText() : "";
           return std::vector<BusValue>{BusValue::objectPath(requestPath())};
         }});
    object_ = BusObject::publish(*connection_, "/org/freedesktop/portal/desktop", spec);
    // Started last, once the name is claimed and the object published, so a picker opened after
    // the constructor finds a complete portal. The handler only notes whom to answer; this loop
    // sends the Response.
    thread_ = std::thread([this] {
      while (!stop_) {
        connection_->waitAndPump(10ms);
        if (!pending_.empty()) {
          connection_->emitSignal(
              requestPath(), "org.freedesktop.portal.Request", "Response",
              {BusValue::uint32(code_), BusValue::vardict({{"uris", BusValue::textArray(uris_)}})});
          // Cleared only after the signal has gone out, because requestPath() is built from
          // pending_. Clearing it also keeps one call from being answered on every later turn of
          // the loop.
          pending_.clear();
        }
      }
    });
  }
  ~PortalStandin() {
    stop_ = true;
    // The join comes before object_ goes away, since the loop still pumps the connection that
    // serves it. A std::thread destroyed while joinable would also terminate the process.
    thread_.join();
    object_.reset();
  }
  // Read after the answer has arrived.
  const BusValue& options() const { return options_; }
  const std::string& title() const { return title_; }

 private:
  // Shared by the method's reply and the signal, so both name the same request path.
  std::string requestPath() const { return portalRequestPath(client_, pending_); }

  std::unique_ptr<BusConnection> connection_;
  std::unique_ptr<BusObject> object_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::uint32_t code_;
  std::vector<std::string> uris_;
  std::string pending_;
  std::string client_;
  std::string title_;
  BusValue options_;
};

using test::StandinPrograms;

// Drives the picker by polling until it leaves Open. After 30 s it returns the state as it is, so
// a chooser that never answers fails the caller's assertion instead of hanging the test.
SystemPicker::State answer(SystemPicker& picker) {
  const auto giveUp = std::chrono::steady_clock::now() + 30s;
  while (picker.poll() == SystemPicker::State::Open && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(1ms);
  return picker.state();
}

// The request shared by the tests. An empty extension list stands for every file: it becomes the
// pattern * in the zenity command checked below.
PickerRequest audioRequest() {
  PickerRequest r;
  r.multiple = true;
  r.title = "Add music";
  r.acceptLabel = "Add";
  r.filters = {{"Audio files", {".mp3", ".flac"}}, {"All files", {}}};
  return r;
}

TEST(SystemPickerTest, ThePortalAnswersWhenItIsThere) {
  test::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "dbus-run-session is not installed";
  test::SessionAddressScope session(bus.address());
  PortalStandin portal(
      bus.address(), 0,
      {"file:///music/My%20Song.flac", "file:///music/b.mp3", "https://example.org/x.mp3"});
  SystemPicker picker(nullptr, SystemPicker::Ways{true, {}});
  ASSERT_TRUE(picker.open(audioRequest()));
  EXPECT_FALSE(picker.open(audioRequest())) << "one pick at a time";
  // One unusable address does not spoil the pick: the two local files are kept in order, with %20
  // decoded, and the web address is reported through failure() although the state is Chosen.
  ASSERT_EQ(answer(picker), SystemPicker::State::Chosen) << picker.failure();
  EXPECT_EQ(picker.via(), "desktop portal");
  EXPECT_EQ(picker.paths(), (std::vector<std::string>{"/music/My Song.flac", "/music/b.mp3"}));
  EXPECT_EQ(picker.failure(), "not a local file: https://example.org/x.mp3");

  EXPECT_EQ(portal.title(), "Add music");
  const BusValue& options = portal.options();
  ASSERT_NE(options.find("multiple"), nullptr);
  EXPECT_TRUE(options.find("multiple")->asBool());
  EXPECT_EQ(options.find("accept_label")->asText(), "Add");
  ASSERT_NE(options.find("filters"), nullptr);
  // Each filter is a pair: the label at 0 and the list of patterns at 1. Two extensions in two
  // letter cases make the four patterns expected below.
  const BusValue& first = options.find("filters")->items().at(0);
  EXPECT_EQ(first.items().at(0).asText(), "Audio files (.mp3, .flac)");
  EXPECT_EQ(first.items().at(1).items().size(), 4u) << "both letter cases of each extension";
}

TEST(SystemPickerTest, WithoutAPortalTheProgramsThenTheBrowser) {
  StandinPrograms programs;
  // The doubled backslash leaves \n for the shell's printf to turn into a line break. The second
  // name contains " | " to show that only line breaks separate the paths.
  programs.add("zenity", "printf '/music/a.mp3\\n/music/with | bar.flac\\n'");
  programs.add("kdialog", "exit 1");
  {
    // A bus without a portal on it: the call is refused and zenity answers.
    test::PrivateBus bus;
    test::SessionAddressScope session(bus.address());
    SystemPicker picker(nullptr);
    ASSERT_TRUE(picker.open(audioRequest()));
    ASSERT_EQ(answer(picker), SystemPicker::State::Chosen) << picker.failure();
    EXPECT_EQ(picker.via(), "zenity");
    EXPECT_EQ(picker.paths(), (std::vector<std::string>{"/music/a.mp3", "/music/with | bar.flac"}));
  }
  test::SessionAddressScope noBus("");
  {
    // zenity without a display is passed over; kdialog's 1 is a cancel.
    programs.add("zenity", "echo 'cannot open display: :0' >&2; exit 1");
    SystemPicker picker(nullptr);
    ASSERT_TRUE(picker.open(audioRequest()));
    EXPECT_EQ(answer(picker), SystemPicker::State::Cancelled);
    EXPECT_EQ(picker.via(), "kdialog");
  }
  {
    // No program at all: the in-app browser opens with the request's title and filters.
    FileBrowser browser;
    SystemPicker picker(&browser, SystemPicker::Ways{false, {"orbitone-no-such-chooser"}});
    PickerRequest request = audioRequest();
    request.folders = true;
    ASSERT_TRUE(picker.open(request));
    // By the first poll the missing program has been passed over and the browser is open; the
    // state remains Open because the user has yet to choose.
    EXPECT_EQ(picker.poll(), SystemPicker::State::Open);
    EXPECT_EQ(picker.via(), "file browser");
    ASSERT_TRUE(browser.isOpen());
    EXPECT_EQ(browser.request().title, "Add music");
    EXPECT_EQ(browser.request().target, BrowseFor::Folders);
    // Plays the user's part directly on the browser. The picker learns of the choice only when
    // answer() polls it again.
    browser.enter(programs.dir().path());
    browser.confirm();
    ASSERT_EQ(answer(picker), SystemPicker::State::Chosen);
    EXPECT_EQ(picker.paths(), std::vector<std::string>{programs.dir().path()});
    EXPECT_FALSE(browser.isOpen());
  }
  {
    // Nothing at all: a plain failure.
    SystemPicker picker(nullptr, SystemPicker::Ways{false, {"orbitone-no-such-chooser"}});
    // open() still accepts the request; that no chooser exists shows up only through polling, as
    // Failed with a message.
    ASSERT_TRUE(picker.open(audioRequest()));
    EXPECT_EQ(answer(picker), SystemPicker::State::Failed);
    EXPECT_TRUE(picker.failure().starts_with("No file chooser is available")) << picker.failure();
  }
}

TEST(SystemPickerTest, ProgramCommandsCarryTheRequest) {
  PickerRequest request = audioRequest();
  // Index 1 is "All files", and the expected command lists that filter first, ahead of the audio
  // filter that comes first in the request.
  request.currentFilter = 1;
  const auto zenity = SystemPicker::programCommand("zenity", request);
  EXPECT_EQ(zenity, (std::vector<std::string>{
                        "zenity", "--file-selection", "--title=Add music", "--separator=\n",
                        "--multiple", "--file-filter=All files | *",
                        "--file-filter=Audio files (.mp3, .flac) | *.mp3 *.MP3 *.flac *.FLAC"}));
  // For folders the kdialog command carries neither the filters nor the multiple choice, though
  // the request still has both.
  request.folders = true;
  EXPECT_EQ(
      SystemPicker::programCommand("kdialog", request),
      (std::vector<std::string>{"kdialog", "--title", "Add music", "--getexistingdirectory", "."}));
}

TEST(SystemPickerTest, FileAddressesBecomePaths) {
  EXPECT_EQ(pathOfFileUri("file:///a/b%20c.mp3"), "/a/b c.mp3");
  EXPECT_EQ(pathOfFileUri("file://localhost/a%2Fb"), "/a/b");
  // A percent sign without two hex digits after it is kept as it stands rather than rejected.
  EXPECT_EQ(pathOfFileUri("file:///a/100%"), "/a/100%");
  EXPECT_EQ(pathOfFileUri("file://otherhost/a"), "");
  // An encoded NUL makes the whole address invalid, since a C string would end there and name a
  // different file, /a.
  EXPECT_EQ(pathOfFileUri("file:///a%00b"), "");
  EXPECT_EQ(pathOfFileUri("/plain/path"), "");
}

}  // namespace
}  // namespace orbitone
