#pragma once
// A connection to a message bus (the user's session bus, or a bus at a given address), used
// from one thread only: whoever opened it calls, waits and pumps it. Nothing here throws or
// aborts; a missing bus, a peer that never answers or a refused call comes back as a failure
// with a reason a user can read.
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/bus/BusValue.h"

struct sd_bus;
struct sd_bus_slot;
struct sd_bus_message;

namespace orbitone {

// Where a method call or a signal goes: a peer's name, the object path, the interface and the
// member.
struct BusTarget {
  std::string peer;
  std::string path;
  std::string interface;
  std::string member;
};

// What a method call answered: ok with the reply's arguments, or the reason it failed
// ("org.freedesktop.DBus.Error.ServiceUnknown: ..." from the peer, "timed out" ...).
struct BusReply {
  bool ok = false;
  std::vector<BusValue> values;
  std::string error;
};

class BusSignalWatch;

class BusConnection {
 public:
  // The user's session bus. Null (with `why` set to "no session bus: ...") when there is none:
  // no address in the environment, or nothing listening at it.
  static std::unique_ptr<BusConnection> openSession(std::string* why = nullptr);
  // A bus at an explicit address ("unix:path=..."), as a private test bus gives one.
  static std::unique_ptr<BusConnection> openAddress(const std::string& address,
                                                    std::string* why = nullptr);

  ~BusConnection();
  BusConnection(const BusConnection&) = delete;
  BusConnection& operator=(const BusConnection&) = delete;

  // This connection's own name on the bus (":1.42").
  std::string uniqueName() const;

  // Calls a method and waits at most `timeout` for its reply.
  BusReply call(const BusTarget& target, const std::vector<BusValue>& arguments,
                std::chrono::milliseconds timeout);

  // Claims a well-known name (a service's "org.example.Player"). False, with the reason, when
  // another connection holds it or the bus refuses.
  bool claimName(const std::string& name, std::string* why = nullptr);

  // Starts collecting the signals that match (empty fields match anything). Watch before the
  // call that causes the signal, so an answer that comes quickly is not missed.
  std::unique_ptr<BusSignalWatch> watchSignal(const BusTarget& match);

  // Handles what has arrived (incoming calls to exported objects, watched signals) without
  // waiting. A service pumps once per frame.
  void pump();
  // Waits up to `timeout` for traffic, then pumps. False when the connection is broken.
  bool waitAndPump(std::chrono::milliseconds timeout);

  // Waits until `watch` has caught a signal, the timeout passes or `cancel` turns true
  // (checked about every 50 ms). The signal's arguments, or nothing.
  std::optional<std::vector<BusValue>> waitForSignal(BusSignalWatch& watch,
                                                     std::chrono::milliseconds timeout,
                                                     const std::atomic<bool>* cancel = nullptr);

  // Sends a signal from one of this connection's objects.
  bool emitSignal(const std::string& path, const std::string& interface, const std::string& member,
                  const std::vector<BusValue>& arguments);

  // False once the peer has closed the connection.
  bool isOpen() const;

  sd_bus* raw() const { return bus_; }

 private:
  explicit BusConnection(sd_bus* bus) : bus_(bus) {}

  sd_bus* bus_ = nullptr;
};

// Signals caught for one match, oldest first. Ends its match when destroyed; destroy it
// before the connection.
class BusSignalWatch {
 public:
  ~BusSignalWatch();
  BusSignalWatch(const BusSignalWatch&) = delete;
  BusSignalWatch& operator=(const BusSignalWatch&) = delete;

  bool empty() const { return caught_.empty(); }
  // The oldest caught signal's arguments, removed from the watch.
  std::optional<std::vector<BusValue>> take();

 private:
  friend class BusConnection;
  friend struct BusSignalWatchAccess;
  BusSignalWatch() = default;

  sd_bus_slot* slot_ = nullptr;
  std::vector<std::vector<BusValue>> caught_;
};

// The object path where the desktop portal answers a request made by `uniqueName` with
// `token` ("/org/freedesktop/portal/desktop/request/1_42/token").
std::string portalRequestPath(const std::string& uniqueName, const std::string& token);

}  // namespace orbitone
