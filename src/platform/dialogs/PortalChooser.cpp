/*
 * Runs one file chooser conversation with the desktop portal on a worker thread. open() starts
 * converse(), which watches for the answer, makes the call, waits, and leaves the result through
 * finish(). poll() on the caller's thread moves that result into poll_, paths_ and failure_, which
 * the worker does not touch. The mutex covers just this handover, and cancel_ is the signal in the
 * other direction.
 */
#include "platform/dialogs/PortalChooser.h"

#include <unistd.h>

#include "platform/bus/BusConnection.h"

namespace orbitone {

namespace {

using namespace std::chrono_literals;

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";

// A bus-activated portal may take a few seconds to start; a chooser that has not answered
// the call itself by then is not there.
constexpr auto kCallTimeout = 10s;
// The user may take as long as they like over the dialog itself.
constexpr auto kAnswerTimeout = std::chrono::hours(24);

// Builds the portal's filter form: a label with a list of (kind, text) pairs, where kind 0 is a
// glob pattern and kind 1 a media type.
BusValue filterValue(const BrowserFilter& filter) {
  std::vector<BusValue> patterns;
  if (filter.allFiles()) {
    patterns.push_back(BusValue::structure({BusValue::uint32(0), BusValue::text("*")}));
  } else {
    for (const std::string& e : filter.extensions)
      for (const std::string& glob : globsFor(e))
        patterns.push_back(BusValue::structure({BusValue::uint32(0), BusValue::text(glob)}));
  }
  return BusValue::structure(
      {BusValue::text(filter.label()), BusValue::array("(us)", std::move(patterns))});
}

// The answer's path is built from this token, so two requests must not share one. The process id
// and a counter keep them apart, and the counter is atomic because choosers may run on several
// threads.
std::string nextToken() {
  static std::atomic<unsigned> counter{0};
  return "orbitone_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

}  // namespace

std::vector<std::pair<std::string, BusValue>> PortalChooser::options(const PickerRequest& request,
                                                                     const std::string& token) {
  std::vector<std::pair<std::string, BusValue>> options = {
      {"handle_token", BusValue::text(token)},
      {"accept_label", BusValue::text(request.acceptLabel)},
      {"modal", BusValue::boolean(true)},
      {"multiple", BusValue::boolean(request.multiple)},
      {"directory", BusValue::boolean(request.folders)},
  };
  // File filters have no use when folders are chosen.
  if (request.folders) return options;
  std::vector<BusValue> filters;
  for (const BrowserFilter& f : request.filters) filters.push_back(filterValue(f));
  if (filters.empty() && !request.mediaTypes.empty()) {
    std::vector<BusValue> types;
    for (const std::string& t : request.mediaTypes)
      types.push_back(BusValue::structure({BusValue::uint32(1), BusValue::text(t)}));
    filters.push_back(
        BusValue::structure({BusValue::text("Audio"), BusValue::array("(us)", std::move(types))}));
  }
  if (!filters.empty()) {
    // An index past the end falls back to the first filter: index 3 with two filters gives 0. The
    // current filter is copied before the list is moved away on the next lines.
    const std::size_t current = request.currentFilter < filters.size() ? request.currentFilter : 0;
    options.push_back({"current_filter", filters[current]});
    options.push_back({"filters", BusValue::array("(sa(us))", std::move(filters))});
  }
  return options;
}

PortalChooser::~PortalChooser() {
  // The flag must be set before the join, since the worker's wait for the user ends early only
  // when it sees cancel_.
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

bool PortalChooser::open(const PickerRequest& request) {
  if (isOpen()) return false;
  // A finished worker stays joinable, and assigning a new thread over it would terminate the
  // program. After the join no worker is running, so the fields below can be reset without the
  // lock.
  if (worker_.joinable()) worker_.join();
  cancel_ = false;
  answered_ = false;
  paths_.clear();
  failure_.clear();
  poll_ = State::Open;
  worker_ = std::thread([this, request] { converse(request); });
  return true;
}

PortalChooser::State PortalChooser::poll() {
  // Once final, the result is kept here and the lock is no longer taken; paths_ and failure_ stay
  // as they are until the next open().
  if (poll_ != State::Open) return poll_;
  std::lock_guard lock(mutex_);
  if (!answered_) return poll_;
  poll_ = answer_;
  paths_ = std::move(answerPaths_);
  failure_ = std::move(answerFailure_);
  return poll_;
}

// Called on the worker. The result and answered_ change under one lock, so poll() sees all of it
// or nothing.
void PortalChooser::finish(State state, std::vector<std::string> paths, std::string failure) {
  std::lock_guard lock(mutex_);
  answer_ = state;
  answerPaths_ = std::move(paths);
  answerFailure_ = std::move(failure);
  answered_ = true;
}

// Works on its own copy of the request, as the caller's may be gone by now. Each way out goes
// through finish(); a return without it would leave poll() at Open for good.
void PortalChooser::converse(PickerRequest request) {
  std::string why;
  std::unique_ptr<BusConnection> bus = BusConnection::openSession(&why);
  if (!bus) return finish(State::Unavailable, {}, why);

  // The answer comes as a signal on a path known before the call; watching it first means a
  // quick answer cannot slip past.
  const std::string token = nextToken();
  std::string requestPath = portalRequestPath(bus->uniqueName(), token);
  auto watch = bus->watchSignal({kPortal, requestPath, kRequest, "Response"});
  if (!watch) return finish(State::Unavailable, {}, "cannot watch the portal's answer");

  const BusReply reply = bus->call({kPortal, kPortalPath, kChooser, "OpenFile"},
                                   {BusValue::text(""), BusValue::text(request.title),
                                    BusValue::vardict(options(request, token))},
                                   kCallTimeout);
  if (!reply.ok) return finish(State::Unavailable, {}, "no desktop portal: " + reply.error);
  // An older portal answers on a path of its own choosing.
  std::unique_ptr<BusSignalWatch> otherWatch;
  if (!reply.values.empty() && reply.values[0].asText() != requestPath) {
    requestPath = reply.values[0].asText();
    // The first watch is kept. The loop below waits on it in 200 ms steps and looks at this one
    // between them, so an answer on either path is noticed.
    otherWatch = bus->watchSignal({kPortal, requestPath, kRequest, "Response"});
  }

  std::optional<std::vector<BusValue>> response;
  while (!response && !cancel_) {
    response = bus->waitForSignal(*watch, 200ms, &cancel_);
    if (!response && otherWatch) response = otherWatch->take();
  }
  if (!response) {
    // Closed by our side (the app is ending): the portal takes its dialog down.
    bus->call({kPortal, requestPath, kRequest, "Close"}, {}, 1s);
    return finish(State::Cancelled, {}, "");
  }
  // The first value is the response code: 0 is done, 1 is cancelled by the user. An answer without
  // values counts as 2 and so ends as Failed.
  const std::uint32_t code =
      response->empty() ? 2u : static_cast<std::uint32_t>(response->at(0).asInt());
  if (code == 1) return finish(State::Cancelled, {}, "");
  if (code != 0)
    return finish(State::Failed, {}, "the desktop's file chooser ended without an answer");

  std::vector<std::string> paths;
  std::string refused;
  // An answer without "uris" leaves the list empty, and the state is then still Chosen with no
  // paths.
  const BusValue* uris = response->size() > 1 ? response->at(1).find("uris") : nullptr;
  for (const std::string& uri : uris ? uris->textItems() : std::vector<std::string>{}) {
    const std::string path = pathOfFileUri(uri);
    if (path.empty())
      refused += (refused.empty() ? "" : ", ") + uri;
    else
      paths.push_back(path);
  }
  // Addresses that are no local files do not fail the choice. With one of each kind, paths() holds
  // the local one and failure() names the other, so failure() can be filled in while the state is
  // Chosen.
  finish(State::Chosen, std::move(paths), refused.empty() ? "" : "not a local file: " + refused);
}

}  // namespace orbitone
