/*
 * Carries out one portal method call and waits for its Response signal on a worker thread, and
 * converts between paths and file addresses. start() launches run(), which connects, watches the
 * expected path, makes the call and writes answer_. done_ is set after that, and this order is
 * what lets the caller read answer_ without a lock. The destructor sets cancel_ to cut the wait
 * short and then joins.
 */
#include "platform/dialogs/PortalRequest.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace orbitone {

namespace {

// The request path follows from this token, so it has to differ for each request in the process;
// the atomic counter sees to that when several workers ask at once.
std::string newToken() {
  static std::atomic<unsigned> counter{0};
  return "orbitone" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Compares only the start of the text, so a message after the name does not matter, and longer
// names such as those beginning with "Spawn." match too.
bool isMissingService(const std::string& busError) {
  for (const char* name :
       {"org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
        "org.freedesktop.DBus.Error.UnknownMethod", "org.freedesktop.DBus.Error.UnknownInterface",
        "org.freedesktop.DBus.Error.UnknownObject", "org.freedesktop.DBus.Error.Spawn"})
    if (busError.rfind(name, 0) == 0) return true;
  return false;
}

std::string pathFromFileUri(const std::string& uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.rfind(kScheme, 0) != 0) return {};
  std::string rest = uri.substr(kScheme.size());
  // "file://host/path": only the local host is ours.
  const std::size_t slash = rest.find('/');
  if (slash == std::string::npos) return {};
  const std::string host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return {};
  rest = rest.substr(slash);
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size()) {
      const int hi = hexValue(rest[i + 1]), lo = hexValue(rest[i + 2]);
      if (hi >= 0 && lo >= 0) {
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    path += rest[i];
  }
  return path;
}

std::string fileUriFromPath(const std::string& path) {
  std::string uri = "file://";
  // Bytes are taken as unsigned, so one above 127 still prints as two hex digits: "é" in UTF-8
  // becomes "%C3%A9".
  for (const unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      // Room for the percent sign, two digits and the closing NUL.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri;
}

PortalRequest::PortalRequest(std::string interface, std::string member, Arguments arguments,
                             std::string busAddress)
    : interface_(std::move(interface)),
      member_(std::move(member)),
      arguments_(std::move(arguments)),
      busAddress_(std::move(busAddress)) {}

PortalRequest::~PortalRequest() {
  cancel_.store(true);
  if (worker_.joinable()) worker_.join();
}

void PortalRequest::start() {
  // The thread stays joinable after it has finished, so a second start() does nothing: one object
  // serves one request.
  if (worker_.joinable()) return;
  worker_ = std::thread([this] {
    run();
    // The release pairs with the acquire in done(): whoever sees true also sees the finished
    // answer_. Nothing may write answer_ after this.
    done_.store(true, std::memory_order_release);
  });
}

void PortalRequest::run() {
  std::string why;
  std::unique_ptr<BusConnection> bus = busAddress_.empty()
                                           ? BusConnection::openSession(&why)
                                           : BusConnection::openAddress(busAddress_, &why);
  if (!bus) {
    answer_ = {PortalAnswer::Kind::Unavailable, 2, {}, why};
    return;
  }
  const std::string token = newToken();
  const std::string requestPath = portalRequestPath(bus->uniqueName(), token);
  // The watch is set up before the call, because the answer could otherwise arrive with nobody
  // listening.
  std::unique_ptr<BusSignalWatch> watch =
      bus->watchSignal({kPeer, requestPath, "org.freedesktop.portal.Request", "Response"});
  // arguments_ is called here, on the worker, so whatever it captures must still be valid at this
  // point.
  const BusReply reply =
      bus->call({kPeer, kPath, interface_, member_}, arguments_(token), callTimeout);
  if (!reply.ok) {
    // A call that runs into callTimeout is treated like a portal that is not there, so the caller
    // can go on to a fallback.
    const bool missing = isMissingService(reply.error) || reply.error == "timed out";
    answer_ = {missing ? PortalAnswer::Kind::Unavailable : PortalAnswer::Kind::Failed,
               2,
               {},
               "the desktop portal did not take the request (" + reply.error + ")"};
    watch.reset();
    return;
  }
  // The portal may answer at a path of its own choosing (older portals did).
  std::string answeredAt = requestPath;
  if (!reply.values.empty() && reply.values[0].asText() != requestPath) {
    answeredAt = reply.values[0].asText();
    watch = bus->watchSignal({kPeer, answeredAt, "org.freedesktop.portal.Request", "Response"});
  }
  // Ends with the signal, after answerTimeout, or when the destructor sets cancel_.
  const std::optional<std::vector<BusValue>> signal =
      bus->waitForSignal(*watch, answerTimeout, &cancel_);
  watch.reset();
  if (!signal || signal->empty()) {
    answer_ = {PortalAnswer::Kind::Failed,
               2,
               {},
               cancel_.load() ? "the request was given up" : "the desktop portal never answered"};
    return;
  }
  // The signal carries the response code first and the results dictionary second; without a second
  // value, results keeps its default. A cancelled dialog is Answered too, with response 1.
  answer_.kind = PortalAnswer::Kind::Answered;
  answer_.response = static_cast<std::uint32_t>((*signal)[0].asInt());
  if (signal->size() > 1) answer_.results = (*signal)[1];
}

}  // namespace orbitone
