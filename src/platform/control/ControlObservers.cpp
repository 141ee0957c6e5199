/*
 * Keeps two lists of observations, fields and named events, each entry tied to the client that
 * asked for it. The session's command handlers add and remove entries; check compares each
 * observed field with its last sent value, and publish passes on events as they happen. Both send
 * through one helper that notes clients that could not be reached. Their entries are erased at the
 * end of check, once no loop is walking the lists.
 */
#include "platform/control/ControlObservers.h"

#include <algorithm>

#include "platform/control/ControlRegistry.h"
#include "platform/control/ControlSession.h"

namespace orbitone {

namespace {

// A missing field gives "", while one that is present but empty or not a string is refused.
// Callers can therefore take "" to mean "not given".
std::string stringField(const Json& request, const char* name) {
  auto it = request.find(name);
  if (it == request.end()) return "";
  if (!it->is_string() || it->get<std::string>().empty())
    throw ControlError(std::string("\"") + name + "\" must be a non-empty string");
  return it->get<std::string>();
}

Json idOf(const Json& request) {
  auto it = request.find("id");
  return it == request.end() ? Json() : *it;
}

}  // namespace

ControlObservers::ControlObservers(ControlRegistry& registry, std::vector<std::string> events)
    : registry_(registry), eventNames_(std::move(events)) {}

void ControlObservers::install(ControlSession& session, Asker asker, Sender sender,
                               Listening listening) {
  asker_ = std::move(asker);
  sender_ = std::move(sender);
  listening_ = std::move(listening);
  // The handlers capture this, so the object must stay alive and in place for as long as the
  // session can call them.
  session.setCommandHandler("observe", [this](const Json& request) { return observe(request); });
  session.setCommandHandler("unobserve",
                            [this](const Json& request) { return unobserve(request); });
}

Json ControlObservers::observe(const Json& request) {
  // Without an asker every request counts as client 0, so all observations then share one owner.
  const std::uint64_t client = asker_ ? asker_() : 0;
  const std::string event = stringField(request, "event");
  if (!event.empty()) {
    if (std::find(eventNames_.begin(), eventNames_.end(), event) == eventNames_.end()) {
      std::string known;
      for (const std::string& name : eventNames_) known += (known.empty() ? "" : ", ") + name;
      throw ControlError("no event \"" + event + "\" (events: " + known + ")");
    }
    events_.push_back({client, event, idOf(request)});
    if (listening_) listening_(client);
    return Json::object();
  }
  const std::string target = stringField(request, "target");
  const std::string field = stringField(request, "field");
  if (target.empty() || field.empty())
    throw ControlError("observe needs \"target\" and \"field\", or \"event\"");
  // Read now: an unknown target or field is refused here, not found out a frame later.
  Json value = registry_.get(target, field);
  // The value just read is both the answer and the baseline, so the first change event comes only
  // when the field differs from what the client was told. Observing the same field twice adds a
  // second entry with its own events.
  fields_.push_back({client, target, field, idOf(request), value});
  if (listening_) listening_(client);
  return {{"value", std::move(value)}};
}

Json ControlObservers::unobserve(const Json& request) {
  const std::uint64_t client = asker_ ? asker_() : 0;
  const Json id = idOf(request);
  const std::string event = stringField(request, "event");
  const std::string target = stringField(request, "target");
  const std::string field = stringField(request, "field");
  // By what was observed when named, else by the observation's id.
  const bool byName = !event.empty() || !target.empty();
  // A missing id reads as null. Without this refusal it would match every observation this client
  // made without an id.
  if (!byName && id.is_null())
    throw ControlError(
        "unobserve needs the observation's \"id\", its \"target\" and \"field\", "
        "or its \"event\"");
  const std::size_t before = observationCount();
  std::erase_if(fields_, [&](const FieldObservation& o) {
    if (o.client != client) return false;
    if (!byName) return o.id == id;
    // A target without a field drops all of this client's observations on that target.
    return !target.empty() && o.target == target && (field.empty() || o.field == field);
  });
  std::erase_if(events_, [&](const EventObservation& o) {
    if (o.client != client) return false;
    if (!byName) return o.id == id;
    return !event.empty() && o.event == event;
  });
  // The count is the difference in list sizes: 3 before and 1 after gives 2. Zero is an ordinary
  // answer, not an error.
  return {{"removed", before - observationCount()}};
}

void ControlObservers::send(std::uint64_t client, const Json& line) {
  // After one failed send, the client's other observations are skipped until check clears the
  // list.
  if (std::find(gone_.begin(), gone_.end(), client) != gone_.end()) return;
  // The replace handler substitutes invalid UTF-8 in a string; the default one would throw out of
  // the frame's check.
  if (!sender_ || !sender_(client, line.dump(-1, ' ', false, Json::error_handler_t::replace)))
    gone_.push_back(client);
}

void ControlObservers::check() {
  for (FieldObservation& o : fields_) {
    Json value;
    try {
      value = registry_.get(o.target, o.field);
    } catch (const std::exception&) {
      value = nullptr;  // the object went away: reads as missing
    }
    if (value == o.last) continue;
    // Stored before sending, so a field whose object went away reports null once and then stays
    // quiet until it can be read again.
    o.last = value;
    Json event = {{"event", "change"}, {"target", o.target}, {"field", o.field}, {"value", value}};
    if (!o.id.is_null()) event["id"] = o.id;
    send(o.client, event);
  }
  if (gone_.empty()) return;
  auto isGone = [this](std::uint64_t client) {
    return std::find(gone_.begin(), gone_.end(), client) != gone_.end();
  };
  std::erase_if(fields_, [&](const FieldObservation& o) { return isGone(o.client); });
  std::erase_if(events_, [&](const EventObservation& o) { return isGone(o.client); });
  gone_.clear();
}

bool ControlObservers::observes(const std::string& event) const {
  return std::any_of(events_.begin(), events_.end(),
                     [&](const EventObservation& o) { return o.event == event; });
}

void ControlObservers::publish(const std::string& event, Json fields) {
  // A payload that is not an object is swapped for an empty one, because the "event" key can only
  // be set on an object.
  if (!fields.is_object()) fields = Json::object();
  fields["event"] = event;
  for (const EventObservation& o : events_) {
    if (o.event != event) continue;
    // Each observer gets its own copy, so one client's id does not end up in another's line.
    Json line = fields;
    if (!o.id.is_null()) line["id"] = o.id;
    send(o.client, line);
  }
}

}  // namespace orbitone
