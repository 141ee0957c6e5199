/*
 * Opens an sd-bus connection and turns the library's negative return codes into null pointers,
 * false or a filled error text. Nothing runs in the background: incoming messages are dispatched
 * by pump(), which the waiting methods call in turn. A watched signal goes from the library to
 * onSignal, which stores its arguments in the watch, and waitForSignal then takes them out. The
 * usual order is to set up the watch, make the call that triggers the signal, and then wait.
 * Watches have to be destroyed before the connection.
 */
#include "platform/bus/BusConnection.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/bus/BusWire.h"

namespace orbitone {

namespace {

// sd-bus reads a null field as "not given", which in a match means anything, whereas an empty
// string would be taken as a literal name. The pointer borrows from `s`, so the string must
// outlive its use.
const char* orNull(const std::string& s) {
  return s.empty() ? nullptr : s.c_str();
}

// sd-bus counts in microseconds, so 50 ms becomes 50000. Zero and negative times become 1, because
// sd_bus_call takes 0 as its own default timeout and a negative number cast to unsigned would wait
// almost forever.
std::uint64_t microseconds(std::chrono::milliseconds ms) {
  return ms.count() <= 0 ? 1 : static_cast<std::uint64_t>(ms.count()) * 1000;
}

void setWhy(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

}  // namespace

struct BusSignalWatchAccess {
  // A signal whose arguments cannot be read is dropped. Returning 0 tells sd-bus the message is
  // not used up, so other watches matching the same signal get it too.
  static int onSignal(sd_bus_message* message, void* self, sd_bus_error*) {
    std::vector<BusValue> values;
    if (wire::readAll(message, values) >= 0)
      static_cast<BusSignalWatch*>(self)->caught_.push_back(std::move(values));
    return 0;
  }
};

std::unique_ptr<BusConnection> BusConnection::openSession(std::string* why) {
  // Without an address the library would guess one from the runtime folder; a user without a
  // session bus gets a plain answer instead of a connection to whatever sits there.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!address || !*address) {
    setWhy(why, "no session bus: DBUS_SESSION_BUS_ADDRESS is not set");
    return nullptr;
  }
  sd_bus* bus = nullptr;
  const int r = sd_bus_open_user(&bus);
  if (r < 0) {
    setWhy(why, std::string("no session bus: ") + wire::describe(nullptr, r));
    return nullptr;
  }
  return std::unique_ptr<BusConnection>(new BusConnection(bus));
}

std::unique_ptr<BusConnection> BusConnection::openAddress(const std::string& address,
                                                          std::string* why) {
  sd_bus* bus = nullptr;
  int r = sd_bus_new(&bus);
  if (r >= 0) r = sd_bus_set_address(bus, address.c_str());
  // Being a bus client makes the library say Hello when it starts, which is how the connection
  // gets its unique name. It has to be set before sd_bus_start.
  if (r >= 0) r = sd_bus_set_bus_client(bus, 1);
  if (r >= 0) r = sd_bus_start(bus);
  if (r < 0) {
    // `bus` is still null if sd_bus_new itself failed, and the unref accepts that.
    sd_bus_unref(bus);
    setWhy(why, "no bus at " + address + ": " + wire::describe(nullptr, r));
    return nullptr;
  }
  return std::unique_ptr<BusConnection>(new BusConnection(bus));
}

BusConnection::~BusConnection() {
  // Flushes first, so signals and replies still queued for sending go out before the connection
  // closes.
  if (bus_) sd_bus_flush_close_unref(bus_);
}

std::string BusConnection::uniqueName() const {
  const char* name = nullptr;
  if (sd_bus_get_unique_name(bus_, &name) < 0 || !name) return "";
  return name;
}

// Blocks this thread until the answer or the timeout. Other messages that arrive meanwhile are
// queued by sd-bus and reach their handlers at the next pump.
BusReply BusConnection::call(const BusTarget& target, const std::vector<BusValue>& arguments,
                             std::chrono::milliseconds timeout) {
  BusReply reply;
  sd_bus_message* message = nullptr;
  int r = sd_bus_message_new_method_call(bus_, &message, orNull(target.peer), target.path.c_str(),
                                         orNull(target.interface), target.member.c_str());
  if (r >= 0) r = wire::appendAll(message, arguments);
  if (r < 0) {
    sd_bus_message_unref(message);
    reply.error = "cannot build the call " + target.member + ": " + wire::describe(nullptr, r);
    return reply;
  }
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* answer = nullptr;
  r = sd_bus_call(bus_, message, microseconds(timeout), &error, &answer);
  // The request is released here for success and failure alike, so no later return has to do it.
  sd_bus_message_unref(message);
  if (r < 0) {
    reply.error = r == -ETIMEDOUT ? std::string("timed out") : wire::describe(&error, r);
    // The error's strings belong to `error`, so it is freed after describe() has made its text
    // from them.
    sd_bus_error_free(&error);
    return reply;
  }
  r = wire::readAll(answer, reply.values);
  sd_bus_message_unref(answer);
  if (r < 0) {
    // Reading may stop halfway, so values already collected are thrown away and a failed reply
    // carries none.
    reply.values.clear();
    reply.error = "unreadable reply: " + wire::describe(nullptr, r);
    return reply;
  }
  reply.ok = true;
  return reply;
}

bool BusConnection::claimName(const std::string& name, std::string* why) {
  // With flags 0 the request neither queues for a taken name nor replaces its owner. Claiming a
  // name this connection already holds also counts as a failure.
  const int r = sd_bus_request_name(bus_, name.c_str(), 0);
  if (r < 0) {
    setWhy(why, "cannot claim " + name + ": " + wire::describe(nullptr, r));
    return false;
  }
  return true;
}

std::unique_ptr<BusSignalWatch> BusConnection::watchSignal(const BusTarget& match) {
  // The watch is on the heap before the match is added because sd-bus keeps its address for
  // onSignal. That address stays the same when the unique_ptr is handed to the caller.
  std::unique_ptr<BusSignalWatch> watch(new BusSignalWatch());
  const int r = sd_bus_match_signal(bus_, &watch->slot_, orNull(match.peer), orNull(match.path),
                                    orNull(match.interface), orNull(match.member),
                                    &BusSignalWatchAccess::onSignal, watch.get());
  if (r < 0) return nullptr;
  return watch;
}

void BusConnection::pump() {
  // One message per round; stop when nothing is left or the connection fails.
  while (sd_bus_process(bus_, nullptr) > 0) {
  }
}

bool BusConnection::waitAndPump(std::chrono::milliseconds timeout) {
  // Work already queued is handled before sleeping, and the second pump handles what the wait
  // brought in. An interrupted wait (-EINTR) is treated as a normal wake-up.
  pump();
  const int r = sd_bus_wait(bus_, microseconds(timeout));
  if (r < 0 && r != -EINTR) return false;
  pump();
  return isOpen();
}

std::optional<std::vector<BusValue>> BusConnection::waitForSignal(BusSignalWatch& watch,
                                                                  std::chrono::milliseconds timeout,
                                                                  const std::atomic<bool>* cancel) {
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once, so unrelated traffic that wakes the loop cannot extend it. A 120
  // ms timeout on a quiet bus waits about 50, 50 and 20 ms. Because of the first pump, a signal
  // that has already arrived is returned even with a zero timeout or a set `cancel`.
  const Clock::time_point deadline = Clock::now() + timeout;
  pump();
  while (watch.empty()) {
    if (cancel && cancel->load()) return std::nullopt;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    if (!waitAndPump(std::min(left, std::chrono::milliseconds(50)))) return std::nullopt;
  }
  return watch.take();
}

bool BusConnection::emitSignal(const std::string& path, const std::string& interface,
                               const std::string& member, const std::vector<BusValue>& arguments) {
  sd_bus_message* message = nullptr;
  int r =
      sd_bus_message_new_signal(bus_, &message, path.c_str(), interface.c_str(), member.c_str());
  if (r >= 0) r = wire::appendAll(message, arguments);
  // No reply is asked for, so true means the library accepted the signal, not that anyone received
  // it.
  if (r >= 0) r = sd_bus_send(bus_, message, nullptr);
  sd_bus_message_unref(message);
  return r >= 0;
}

bool BusConnection::isOpen() const {
  return sd_bus_is_open(bus_) > 0;
}

BusSignalWatch::~BusSignalWatch() {
  sd_bus_slot_unref(slot_);
}

// Removes from the front to keep arrival order, so two signals caught in one pump come out in two
// calls.
std::optional<std::vector<BusValue>> BusSignalWatch::take() {
  if (caught_.empty()) return std::nullopt;
  std::vector<BusValue> first = std::move(caught_.front());
  caught_.erase(caught_.begin());
  return first;
}

std::string portalRequestPath(const std::string& uniqueName, const std::string& token) {
  // The portal drops the leading colon and replaces dots, since neither may appear in an object
  // path: ":1.42" becomes "1_42".
  std::string sender = uniqueName.starts_with(':') ? uniqueName.substr(1) : uniqueName;
  for (char& c : sender)
    if (c == '.') c = '_';
  return "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
}

}  // namespace orbitone
