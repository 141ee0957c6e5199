#pragma once
// A session bus of a test's own: dbus-run-session started in a process group of its own, with
// a shell inside that prints the bus address and then waits. Ending the group ends the bus.
#include <sys/types.h>

#include <string>

namespace orbitone::test {

class PrivateBus {
 public:
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // Empty when the bus could not be started (dbus-run-session missing).
  const std::string& address() const { return address_; }

 private:
  pid_t group_ = -1;
  std::string address_;
};

// Sets DBUS_SESSION_BUS_ADDRESS for the life of the object (unsets it for an empty value),
// then puts back what was there.
class SessionAddressScope {
 public:
  explicit SessionAddressScope(const std::string& address);
  ~SessionAddressScope();

 private:
  bool had_ = false;
  std::string old_;
};

}  // namespace orbitone::test
