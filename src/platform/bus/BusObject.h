#pragma once
// An object this program offers on the bus: one interface at one path, with methods answered
// by callbacks, properties read (and optionally written) through callbacks, and signals. Calls
// arrive while the owning connection is pumped, on the thread that pumps it. Introspection
// and the standard property calls come with it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bus/BusConnection.h"
#include "platform/bus/BusValue.h"

struct sd_bus_vtable;

namespace orbitone {

// A method handler's refusal: a bus error name and a message for the caller.
struct BusRefusal {
  std::string name = "org.freedesktop.DBus.Error.Failed";
  std::string message;
};

struct BusMethodSpec {
  std::string name;
  std::string inSignature;   // "" for no arguments
  std::string outSignature;  // "" for no reply values
  // Returns the reply values; fill `refusal.message` to answer with an error instead.
  std::function<std::vector<BusValue>(const std::vector<BusValue>& arguments, BusRefusal& refusal)>
      handler;
};

struct BusPropertySpec {
  std::string name;
  std::string signature;
  std::function<BusValue()> read;
  // Empty for a read-only property. False refuses the new value.
  std::function<bool(const BusValue& value)> write;
};

struct BusSignalSpec {
  std::string name;
  std::string signature;
};

struct BusInterfaceSpec {
  std::string name;
  std::vector<BusMethodSpec> methods;
  std::vector<BusPropertySpec> properties;
  std::vector<BusSignalSpec> signals;
};

class BusObject {
 public:
  // Null, with the reason, when the bus refuses the path or interface.
  static std::unique_ptr<BusObject> publish(BusConnection& connection, std::string path,
                                            BusInterfaceSpec interface, std::string* why = nullptr);
  // Withdraws the object. Destroy it before its connection.
  ~BusObject();
  BusObject(const BusObject&) = delete;
  BusObject& operator=(const BusObject&) = delete;

  const std::string& path() const { return path_; }
  // Sends one of the interface's signals.
  bool emit(const std::string& signal, const std::vector<BusValue>& arguments);
  // Tells listeners that these properties have new values (PropertiesChanged, with the values).
  bool announceChanged(const std::vector<std::string>& properties);
  // While a method handler runs: the unique name of the peer that called it.
  const std::string& caller() const { return caller_; }

 private:
  BusObject(BusConnection& connection, std::string path, BusInterfaceSpec interface);

  friend struct BusObjectAccess;
  const BusPropertySpec* property(const char* name) const;

  BusConnection& connection_;
  std::string path_;
  BusInterfaceSpec interface_;
  // The library keeps pointers into these names and this table for the object's life.
  std::unique_ptr<std::vector<sd_bus_vtable>> table_;
  sd_bus_slot* slot_ = nullptr;
  std::string caller_;
};

}  // namespace orbitone
