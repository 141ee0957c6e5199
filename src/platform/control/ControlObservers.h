#pragma once
// Change events on the control interface: a client asks to observe a field
// ({"cmd":"observe","target":T,"field":F,"id":N}) and is sent
// {"event":"change","target":T,"field":F,"value":V,"id":N} on the same connection whenever the
// field's value changes, checked once a frame; or it observes a named event of the app
// ({"cmd":"observe","event":"song started"}) and is sent it as it happens. "unobserve" stops
// either. A client that has gone loses its observations. See docs/control.md.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/control/ControlError.h"

namespace orbitone {

class ControlRegistry;
class ControlSession;

class ControlObservers {
 public:
  // Sends one line to a client; false when the client has gone.
  using Sender = std::function<bool(std::uint64_t client, const std::string& line)>;
  // The client whose request is being served.
  using Asker = std::function<std::uint64_t()>;
  // Told when a client first observes something (a socket keeps it open for its events).
  using Listening = std::function<void(std::uint64_t client)>;

  // `events` are the names "observe" accepts as "event".
  ControlObservers(ControlRegistry& registry, std::vector<std::string> events);

  // Serves "observe" and "unobserve" on `session`.
  void install(ControlSession& session, Asker asker, Sender sender, Listening listening = {});

  // Once a frame: sends a change event for every observed field whose value changed.
  void check();
  // Sends `event` with `fields` to every client that observes it.
  void publish(const std::string& event, Json fields);

  // Some client observes `event` (so it is worth working out what it carries).
  bool observes(const std::string& event) const;
  std::size_t observationCount() const { return fields_.size() + events_.size(); }

 private:
  struct FieldObservation {
    std::uint64_t client;
    std::string target;
    std::string field;
    Json id;  // null when the request gave none
    Json last;
  };
  struct EventObservation {
    std::uint64_t client;
    std::string event;
    Json id;
  };

  Json observe(const Json& request);
  Json unobserve(const Json& request);
  void send(std::uint64_t client, const Json& line);

  ControlRegistry& registry_;
  std::vector<std::string> eventNames_;
  Asker asker_;
  Sender sender_;
  Listening listening_;
  std::vector<FieldObservation> fields_;
  std::vector<EventObservation> events_;
  std::vector<std::uint64_t> gone_;  // clients a send found gone, dropped after the round
};

}  // namespace orbitone
