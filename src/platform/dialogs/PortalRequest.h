#pragma once
// One request to the desktop portal, run on a worker thread with a connection of its own: the
// Response signal at the request's path is watched, the method is called, and the answer is
// awaited for as long as the user takes. The frame loop polls done() and never waits.
//
// A portal that is not there (no session bus, nobody owning the portal's name, an interface it
// does not offer) is reported as Unavailable, so the caller can go on to a fallback.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/bus/BusConnection.h"
#include "platform/bus/BusValue.h"

namespace orbitone {

struct PortalAnswer {
  enum class Kind { Waiting, Answered, Unavailable, Failed };
  Kind kind = Kind::Waiting;
  // The portal's response code once Answered: 0 done, 1 cancelled by the user, 2 otherwise.
  std::uint32_t response = 2;
  // The results dictionary (a{sv}) once Answered.
  BusValue results;
  // Why it was Unavailable or Failed, in plain words.
  std::string error;
};

class PortalRequest {
 public:
  static constexpr const char* kPeer = "org.freedesktop.portal.Desktop";
  static constexpr const char* kPath = "/org/freedesktop/portal/desktop";

  // The call's arguments given the request's handle token (which goes into its options as
  // "handle_token"). `member` is the portal method, on `interface`.
  using Arguments = std::function<std::vector<BusValue>(const std::string& handleToken)>;

  // `busAddress` empty: the user's session bus.
  PortalRequest(std::string interface, std::string member, Arguments arguments,
                std::string busAddress = {});
  // Stops waiting (the portal's dialog stays the portal's) and joins the worker.
  ~PortalRequest();
  PortalRequest(const PortalRequest&) = delete;
  PortalRequest& operator=(const PortalRequest&) = delete;

  void start();
  bool done() const { return done_.load(std::memory_order_acquire); }
  // Valid once done().
  const PortalAnswer& answer() const { return answer_; }

  // How long the call itself may take before the portal counts as not there, and how long a
  // user may take to answer.
  std::chrono::milliseconds callTimeout{std::chrono::seconds(10)};
  std::chrono::milliseconds answerTimeout{std::chrono::hours(2)};

 private:
  void run();

  std::string interface_;
  std::string member_;
  Arguments arguments_;
  std::string busAddress_;
  std::thread worker_;
  std::atomic<bool> done_{false};
  std::atomic<bool> cancel_{false};
  PortalAnswer answer_;
};

// True when a bus error means "nobody offers this here" rather than "it went wrong".
bool isMissingService(const std::string& busError);

// A file:// address as a path: "file:///home/a%20b" -> "/home/a b". Empty for other schemes.
std::string pathFromFileUri(const std::string& uri);
// A path as a file:// address, with everything but unreserved characters and '/' escaped.
std::string fileUriFromPath(const std::string& path);

}  // namespace orbitone
