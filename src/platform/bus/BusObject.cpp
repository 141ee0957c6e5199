/*
 * Builds an sd-bus vtable from an interface description, registers it at a path and answers the
 * library's callbacks from the description's handlers. During a pump, sd-bus calls onMethod,
 * onRead or onWrite with the object as `self`; these look up the matching entry by name and
 * convert between messages and BusValues. The library holds raw pointers to the object, its table
 * and its names, so none of them may move or change while the object is published. Callback
 * failures go back to sd-bus as negative codes, which it turns into error replies.
 */
#include "platform/bus/BusObject.h"

#include <cerrno>
#include <cstring>

#include "platform/bus/BusWire.h"

namespace orbitone {

// The library's entry points into an object: it hands back the object as `self`.
struct BusObjectAccess {
  static int onMethod(sd_bus_message* message, void* self, sd_bus_error* error);
  static int onRead(sd_bus* bus, const char* path, const char* interface, const char* property,
                    sd_bus_message* reply, void* self, sd_bus_error* error);
  static int onWrite(sd_bus* bus, const char* path, const char* interface, const char* property,
                     sd_bus_message* value, void* self, sd_bus_error* error);
};

BusObject::BusObject(BusConnection& connection, std::string path, BusInterfaceSpec interface)
    : connection_(connection), path_(std::move(path)), interface_(std::move(interface)) {}

std::unique_ptr<BusObject> BusObject::publish(BusConnection& connection, std::string path,
                                              BusInterfaceSpec interface, std::string* why) {
  // The object is created first because the table below points into its own copy of the names; the
  // `interface` parameter has been moved from by then.
  std::unique_ptr<BusObject> object(
      new BusObject(connection, std::move(path), std::move(interface)));
  auto table = std::make_unique<std::vector<sd_bus_vtable>>();
  table->push_back(SD_BUS_VTABLE_START(0));
  // All methods share one entry point, which tells them apart by member name. Offset 0 makes
  // sd-bus pass the object itself as `self`. The unprivileged flag lets ordinary peers call, where
  // sd-bus would otherwise demand extra rights.
  for (const BusMethodSpec& m : object->interface_.methods)
    table->push_back(SD_BUS_METHOD_WITH_OFFSET(m.name.c_str(), m.inSignature.c_str(),
                                               m.outSignature.c_str(), &BusObjectAccess::onMethod,
                                               0, SD_BUS_VTABLE_UNPRIVILEGED));
  for (const BusPropertySpec& p : object->interface_.properties) {
    // A writable property needs the unprivileged flag so that ordinary peers may set it; reading
    // is open without it. Both kinds are marked as emitting changes, which is what lets
    // announceChanged send them.
    if (p.write)
      table->push_back(SD_BUS_WRITABLE_PROPERTY(
          p.name.c_str(), p.signature.c_str(), &BusObjectAccess::onRead, &BusObjectAccess::onWrite,
          0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE | SD_BUS_VTABLE_UNPRIVILEGED));
    else
      table->push_back(SD_BUS_PROPERTY(p.name.c_str(), p.signature.c_str(),
                                       &BusObjectAccess::onRead, 0,
                                       SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE));
  }
  for (const BusSignalSpec& s : object->interface_.signals)
    table->push_back(SD_BUS_SIGNAL(s.name.c_str(), s.signature.c_str(), 0));
  // The end marker is how sd-bus finds the table's length. data() is taken after this last
  // push_back, since growing the vector could move the entries.
  table->push_back(SD_BUS_VTABLE_END);
  object->table_ = std::move(table);

  const int r = sd_bus_add_object_vtable(connection.raw(), &object->slot_, object->path_.c_str(),
                                         object->interface_.name.c_str(), object->table_->data(),
                                         object.get());
  if (r < 0) {
    if (why)
      *why = "cannot offer " + object->interface_.name + " at " + object->path_ + ": " +
             wire::describe(nullptr, r);
    return nullptr;
  }
  return object;
}

BusObject::~BusObject() {
  // Unregisters the object while the table, names and handlers still exist, because members are
  // destroyed after this body has run.
  sd_bus_slot_unref(slot_);
}

bool BusObject::emit(const std::string& signal, const std::vector<BusValue>& arguments) {
  return connection_.emitSignal(path_, interface_.name, signal, arguments);
}

// sd-bus fetches the new values through onRead during this call, so the state behind `read` must
// be updated first. An empty list sends nothing and still returns true.
bool BusObject::announceChanged(const std::vector<std::string>& properties) {
  std::vector<char*> names;
  for (const std::string& name : properties) names.push_back(const_cast<char*>(name.c_str()));
  // The list is null-terminated and borrows its strings from `properties`, which outlives the
  // call. The const_cast is there for the library's char** parameter.
  names.push_back(nullptr);
  return sd_bus_emit_properties_changed_strv(connection_.raw(), path_.c_str(),
                                             interface_.name.c_str(), names.data()) >= 0;
}

const BusPropertySpec* BusObject::property(const char* name) const {
  for (const BusPropertySpec& p : interface_.properties)
    if (p.name == name) return &p;
  return nullptr;
}

int BusObjectAccess::onMethod(sd_bus_message* message, void* self, sd_bus_error* error) {
  auto* object = static_cast<BusObject*>(self);
  const char* member = sd_bus_message_get_member(message);
  const BusMethodSpec* method = nullptr;
  for (const BusMethodSpec& m : object->interface_.methods)
    if (member && m.name == member) method = &m;
  if (!method || !method->handler)
    return sd_bus_error_set(error, SD_BUS_ERROR_UNKNOWN_METHOD, "no such method");

  std::vector<BusValue> arguments;
  int r = wire::readAll(message, arguments);
  if (r < 0) return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "unreadable arguments");
  BusRefusal refusal;
  const char* sender = sd_bus_message_get_sender(message);
  // Copied for the length of the handler and cleared right after, so caller() is empty outside a
  // call. It is also empty when the message names no sender.
  object->caller_ = sender ? sender : "";
  const std::vector<BusValue> values = method->handler(arguments, refusal);
  object->caller_.clear();
  // The message alone decides: with a text set, the returned values are ignored and the error is
  // sent; with an empty one the call succeeds, whatever `refusal.name` holds.
  if (!refusal.message.empty())
    return sd_bus_error_set(error, refusal.name.c_str(), refusal.message.c_str());

  sd_bus_message* reply = nullptr;
  r = sd_bus_message_new_method_return(message, &reply);
  if (r >= 0) r = wire::appendAll(reply, values);
  // With a null bus, sd-bus sends the reply over the connection the message belongs to. A handler
  // with no values still gets an empty reply sent, so the caller does not wait for its timeout.
  if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);
  return r;
}

int BusObjectAccess::onRead(sd_bus*, const char*, const char*, const char* property,
                            sd_bus_message* reply, void* self, sd_bus_error* error) {
  const BusPropertySpec* p = static_cast<BusObject*>(self)->property(property);
  if (!p || !p->read) return sd_bus_error_set(error, SD_BUS_ERROR_UNKNOWN_PROPERTY, property);
  const BusValue value = p->read();
  // Checks the callback's result against the declared type before writing it. A property declared
  // "as" whose `read` returns a plain text ("s") is answered with an error.
  if (value.signature() != p->signature)
    return sd_bus_error_setf(error, SD_BUS_ERROR_FAILED, "%s has the wrong type", property);
  return wire::append(reply, value);
}

int BusObjectAccess::onWrite(sd_bus*, const char*, const char*, const char* property,
                             sd_bus_message* value, void* self, sd_bus_error* error) {
  auto* object = static_cast<BusObject*>(self);
  const BusPropertySpec* p = object->property(property);
  // An unknown name and a property without `write` get the same read-only error.
  if (!p || !p->write) return sd_bus_error_set(error, SD_BUS_ERROR_PROPERTY_READ_ONLY, property);
  std::vector<BusValue> values;
  const int r = wire::readAll(value, values);
  if (r < 0 || values.size() != 1)
    return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "unreadable value");
  // `write` must have stored the value by the time it returns true, because the announcement that
  // follows reads it back through `read`.
  if (!p->write(values.front()))
    return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS, "%s refused the value", property);
  // Listeners learn of a change made by another peer just as of one made here.
  object->announceChanged({property});
  // The result of the announcement is not passed on, so a write that was accepted is still
  // reported as done if announcing it failed.
  return 0;
}

}  // namespace orbitone
