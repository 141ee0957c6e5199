// The bus layer against a real bus of the test's own, with a stand-in service on its own
// connection and thread, as another program on the desktop would be.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/bus/BusConnection.h"
#include "platform/bus/BusObject.h"
#include "support/PrivateBus.h"

namespace orbitone {
namespace {

using namespace std::chrono_literals;

// The service name and the interface name are the same text, so a test that mixes the two up would
// not notice. The path is what target() pairs with the service name for every call it builds.
constexpr const char* kService = "org.orbitone.Standin";
constexpr const char* kPath = "/org/orbitone/Standin";
constexpr const char* kInterface = "org.orbitone.Standin";

// A service answering on its own thread: Echo returns its arguments, Refuse refuses,
// Ask answers at once and then sends Response on the request path it was given.
class Standin {
 public:
  // Claims the name and publishes the object before the thread starts, so a caller that sees
  // ready() can call at once. If the connection or the name fails, the constructor returns early:
  // object_ stays null, which ready() reports, and no thread is running.
  explicit Standin(const std::string& address) {
    connection_ = BusConnection::openAddress(address);
    if (!connection_ || !connection_->claimName(kService)) return;
    BusInterfaceSpec spec;
    spec.name = kInterface;
    // Takes a single variant, so one method can carry a value of whatever shape. An argument sent
    // bare, such as an int32, does not match this signature.
    spec.methods.push_back(
        {"Echo", "v", "v", [](const std::vector<BusValue>& a, BusRefusal&) { return a; }});
    spec.methods.push_back(
        {"Refuse", "", "", [](const std::vector<BusValue>&, BusRefusal& refusal) {
           refusal.name = "org.orbitone.Error.NotNow";
           refusal.message = "not now";
           return std::vector<BusValue>{};
         }});
    // Only notes the path. The signal goes out from the thread's loop after waitAndPump returns,
    // and so after this handler has given its answer.
    spec.methods.push_back({"Ask", "o", "o", [this](const std::vector<BusValue>& a, BusRefusal&) {
                              pendingRequest_ = a.at(0).asText();
                              return a;
                            }});
    // A setter that returns false refuses the write and leaves volume_ as it was: 0.75 is stored,
    // -1 is not.
    spec.properties.push_back({"Volume", "d", [this] { return BusValue::number(volume_); },
                               [this](const BusValue& v) {
                                 if (v.asDouble() < 0) return false;
                                 volume_ = v.asDouble();
                                 return true;
                               }});
    // The empty setter makes this property read-only, so a Set on it fails.
    spec.properties.push_back({"Name", "s", [] { return BusValue::text("stand-in"); }, {}});
    spec.signals.push_back({"Ping", "s"});
    object_ = BusObject::publish(*connection_, kPath, spec);
    thread_ = std::thread([this] {
      // The wait is cut to 20 ms because stop_ and pingNow_ are set from the test's thread without
      // any bus traffic. A longer wait would delay pings and the join by as much.
      while (!stop_) {
        connection_->waitAndPump(20ms);
        if (!pendingRequest_.empty()) {
          // Taken and cleared before the signal is sent, so that one Ask gives one Response.
          const std::string path = pendingRequest_;
          pendingRequest_.clear();
          connection_->emitSignal(
              path, "org.freedesktop.portal.Request", "Response",
              {BusValue::uint32(0),
               BusValue::vardict({{"uris", BusValue::textArray({"file:///tmp/a.flac"})}})});
        }
        // Reads and clears the flag in one step, so a ping() from the other thread is not lost
        // between the two. Several pings before one pass give a single signal.
        if (pingNow_.exchange(false)) object_->emit("Ping", {BusValue::text("hello")});
      }
    });
  }
  // The loop uses connection_ and object_, so the thread must be joined before either goes. The
  // joinable() check covers a constructor that returned before it started the thread.
  ~Standin() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    object_.reset();
  }
  bool ready() const { return object_ != nullptr; }
  void ping() { pingNow_ = true; }

 private:
  std::unique_ptr<BusConnection> connection_;
  std::unique_ptr<BusObject> object_;
  std::thread thread_;
  // Atomic because the test's thread writes them while the service thread reads them. They stand
  // after thread_, yet are set in time, since the thread starts in the constructor's body, when
  // all members are initialised.
  std::atomic<bool> stop_{false};
  std::atomic<bool> pingNow_{false};
  std::string pendingRequest_;  // touched on the service thread only
  double volume_ = 0.5;
};

// Each test gets a bus, a service and a client of its own, so a volume or a claimed name does not
// carry over to the next test.
class BusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test's body from running. TearDown still runs, and resetting the
    // two null pointers there does nothing.
    if (bus_.address().empty()) GTEST_SKIP() << "dbus-run-session is not installed";
    service_ = std::make_unique<Standin>(bus_.address());
    ASSERT_TRUE(service_->ready());
    client_ = BusConnection::openAddress(bus_.address());
    ASSERT_NE(client_, nullptr);
  }
  // The client and then the service are closed here, while bus_ still exists; bus_ goes later,
  // with the fixture itself.
  void TearDown() override {
    client_.reset();
    service_.reset();
  }
  BusTarget target(const std::string& interface, const std::string& member) const {
    return {kService, kPath, interface, member};
  }

  test::PrivateBus bus_;
  std::unique_ptr<Standin> service_;
  std::unique_ptr<BusConnection> client_;
};

TEST(BusSessionTest, NoSessionBusIsAPlainAnswer) {
  for (const std::string address : {"", "unix:path=/nonexistent/orbitone-bus"}) {
    test::SessionAddressScope scope(address);
    // Fresh for each address, so the reason given for the first cannot pass for the second.
    std::string why;
    EXPECT_EQ(BusConnection::openSession(&why), nullptr) << address;
    EXPECT_TRUE(why.starts_with("no session bus: ")) << why;
  }
}

TEST_F(BusTest, SessionBusFromTheEnvironment) {
  test::SessionAddressScope scope(bus_.address());
  std::string why;
  auto session = BusConnection::openSession(&why);
  ASSERT_NE(session, nullptr) << why;
  // A bus gives each connection a unique name that starts with a colon, unlike the names a service
  // claims.
  EXPECT_TRUE(session->uniqueName().starts_with(":"));
}

TEST_F(BusTest, ValuesOfEveryShapeMakeTheRoundTrip) {
  // The numbers are picked so that a wrong width or sign shows: 4000000000 does not fit an int32,
  // minus 2 to the 40th needs 64 bits, and 2 to the 63rd is one past the largest int64. The empty
  // text array has no element to tell its type by.
  const std::vector<BusValue> values = {
      BusValue::boolean(true),
      BusValue::int32(-7),
      BusValue::uint32(4000000000u),
      BusValue::int64(-(std::int64_t(1) << 40)),
      BusValue::uint64(std::uint64_t(1) << 63),
      BusValue::number(0.25),
      BusValue::text("ü and \"quotes\""),
      BusValue::objectPath("/a/b"),
      BusValue::textArray({}),
      // The chooser's filter list: a(sa(us)).
      BusValue::array(
          "(sa(us))",
          {BusValue::structure(
              {BusValue::text("Music"),
               BusValue::array("(us)", {BusValue::structure(
                                           {BusValue::uint32(0), BusValue::text("*.mp3")})})})}),
      BusValue::vardict(
          {{"multiple", BusValue::boolean(true)}, {"uris", BusValue::textArray({"file:///x"})}}),
  };
  // Each value is wrapped in a variant because Echo takes one, and that layer is taken off again
  // before comparing.
  for (const BusValue& value : values) {
    const BusReply reply =
        client_->call(target(kInterface, "Echo"), {BusValue::variant(value)}, 5s);
    ASSERT_TRUE(reply.ok) << value.signature() << ": " << reply.error;
    ASSERT_EQ(reply.values.size(), 1u);
    EXPECT_EQ(reply.values[0].unwrapped(), value) << value.signature();
  }
  // No bus is involved here: a key that is absent gives a null pointer, so callers must check
  // before they read.
  const BusValue dict = BusValue::vardict({{"multiple", BusValue::boolean(true)}});
  ASSERT_NE(dict.find("multiple"), nullptr);
  EXPECT_TRUE(dict.find("multiple")->asBool());
  EXPECT_EQ(dict.find("absent"), nullptr);
}

TEST_F(BusTest, FailedCallsSayWhy) {
  // The refusal's name and message arrive joined by a colon and a space.
  const BusReply refused = client_->call(target(kInterface, "Refuse"), {}, 5s);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "org.orbitone.Error.NotNow: not now");

  // Nobody owns this name, so the error comes from the bus and not from a service.
  const BusReply nobody = client_->call({"org.orbitone.Nobody", kPath, kInterface, "Echo"}, {}, 5s);
  EXPECT_FALSE(nobody.ok);
  EXPECT_NE(nobody.error.find("ServiceUnknown"), std::string::npos) << nobody.error;

  // A bare int32 has the signature i where Echo declares v.
  const BusReply wrongArguments =
      client_->call(target(kInterface, "Echo"), {BusValue::int32(1)}, 5s);
  EXPECT_FALSE(wrongArguments.ok);
  EXPECT_NE(wrongArguments.error.find("InvalidArgs"), std::string::npos) << wrongArguments.error;
}

TEST_F(BusTest, APeerThatNeverAnswersTimesOut) {
  // A second connection that claims a name but is never pumped: the call is delivered and
  // nobody replies.
  auto silent = BusConnection::openAddress(bus_.address());
  ASSERT_TRUE(silent->claimName("org.orbitone.Silent"));
  // The name has an owner, so no ServiceUnknown comes back, and the call ends when its 100 ms are
  // up.
  const BusReply reply =
      client_->call({"org.orbitone.Silent", kPath, kInterface, "Echo"}, {}, 100ms);
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.error, "timed out");
}

TEST_F(BusTest, PropertiesReadWriteAndRefuse) {
  const BusTarget get = target("org.freedesktop.DBus.Properties", "Get");
  const BusTarget set = target("org.freedesktop.DBus.Properties", "Set");
  // Get wraps its answer in a variant, hence unwrapped(). 0.5 is the value volume_ starts with.
  BusReply reply = client_->call(get, {BusValue::text(kInterface), BusValue::text("Volume")}, 5s);
  ASSERT_TRUE(reply.ok) << reply.error;
  EXPECT_DOUBLE_EQ(reply.values.at(0).unwrapped().asDouble(), 0.5);

  // Watched before the Set, since the change may be announced before the reply has been read.
  auto changed =
      client_->watchSignal({"", kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged"});
  reply = client_->call(set,
                        {BusValue::text(kInterface), BusValue::text("Volume"),
                         BusValue::variant(BusValue::number(0.75))},
                        5s);
  ASSERT_TRUE(reply.ok) << reply.error;
  const auto signal = client_->waitForSignal(*changed, 5s);
  ASSERT_TRUE(signal.has_value());
  // The signal's first value is the interface's name and its second the dictionary of changed
  // properties.
  ASSERT_NE(signal->at(1).find("Volume"), nullptr);
  EXPECT_DOUBLE_EQ(signal->at(1).find("Volume")->asDouble(), 0.75);

  // Two refusals with different causes: the setter turns down -1, while Name has no setter at all.
  reply = client_->call(set,
                        {BusValue::text(kInterface), BusValue::text("Volume"),
                         BusValue::variant(BusValue::number(-1))},
                        5s);
  EXPECT_FALSE(reply.ok);
  reply = client_->call(
      set,
      {BusValue::text(kInterface), BusValue::text("Name"), BusValue::variant(BusValue::text("x"))},
      5s);
  EXPECT_FALSE(reply.ok);

  reply = client_->call(target("org.freedesktop.DBus.Introspectable", "Introspect"), {}, 5s);
  ASSERT_TRUE(reply.ok) << reply.error;
  EXPECT_NE(reply.values.at(0).asText().find("name=\"Ping\""), std::string::npos);
}

TEST_F(BusTest, RequestAnsweredBySignalOnItsPath) {
  // Watch first, then ask: the answer can come before the reply is read.
  const std::string path = portalRequestPath(client_->uniqueName(), "orbitone1");
  EXPECT_TRUE(path.starts_with("/org/freedesktop/portal/desktop/request/1_"));
  auto watch = client_->watchSignal({"", path, "org.freedesktop.portal.Request", "Response"});
  ASSERT_NE(watch, nullptr);
  const BusReply reply = client_->call(target(kInterface, "Ask"), {BusValue::objectPath(path)}, 5s);
  ASSERT_TRUE(reply.ok) << reply.error;
  const auto response = client_->waitForSignal(*watch, 5s);
  ASSERT_TRUE(response.has_value());
  // These are the two values the service's loop sends: a uint32 and a dictionary.
  EXPECT_EQ(response->at(0).asInt(), 0);
  ASSERT_NE(response->at(1).find("uris"), nullptr);
  EXPECT_EQ(response->at(1).find("uris")->textItems(),
            std::vector<std::string>{"file:///tmp/a.flac"});
}

TEST_F(BusTest, SignalsOfAnObjectAndACancelledWait) {
  auto watch = client_->watchSignal({"", kPath, kInterface, "Ping"});
  service_->ping();
  const auto ping = client_->waitForSignal(*watch, 5s);
  ASSERT_TRUE(ping.has_value());
  EXPECT_EQ(ping->at(0).asText(), "hello");

  // Already set when the wait begins, and the one Ping was taken by the wait above, so this
  // returns empty without sitting out the 60 seconds.
  std::atomic<bool> cancel{true};
  EXPECT_FALSE(client_->waitForSignal(*watch, 60s, &cancel).has_value());
}

}  // namespace
}  // namespace orbitone
