#include "platform/control/ControlSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/control/ControlConnection.h"
#include "platform/core/Log.h"

namespace orbitone {

namespace {

std::string lastError() {
  return std::strerror(errno);
}

bool fillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The path must be shorter than the array, so that a zero byte from the memset still ends it: a
  // 108-byte sun_path holds at most 107 characters.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

// A socket file nobody listens on is left over from a run that ended without cleaning up.
bool isStaleSocket(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return false;
  sockaddr_un address{};
  if (!fillAddress(path, address)) return false;
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  // Connecting is the test: a listener accepts the connection into its queue, while a leftover
  // file has nobody behind it and refuses.
  const bool answered =
      connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return !answered;
}

}  // namespace

ControlSocket::ControlSocket() = default;

ControlSocket::~ControlSocket() {
  clients_.clear();
  if (listenFd_ >= 0) {
    close(listenFd_);
    unlink(path_.c_str());
  }
}
std::string ControlSocket::open(const std::string& path) {
  sockaddr_un address{};
  if (!fillAddress(path, address))
    return path.empty() ? "the control socket needs a path"
                        : "the control socket path is too long: " + path;
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0) {
    if (!isStaleSocket(path))
      return S_ISSOCK(info.st_mode) ? "another program is listening on " + path
                                    : path + " exists and is not a socket";
    unlink(path.c_str());
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return "cannot create the control socket: " + lastError();
  // Owner-only from the moment it exists: a socket's permissions decide who may connect, and a
  // chmod after bind would leave a moment when anyone could.
  const mode_t previous = umask(0077);
  const int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int bindErrno = errno;
  umask(previous);
  if (bound != 0) {
    close(fd);
    return "cannot create the control socket " + path + ": " + std::strerror(bindErrno);
  }
  chmod(path.c_str(), 0600);  // a socket needs no execute bit
  if (listen(fd, SOMAXCONN) != 0) {
    const std::string why = lastError();
    close(fd);
    unlink(path.c_str());
    return "cannot listen on " + path + ": " + why;
  }
  listenFd_ = fd;
  path_ = path;
  logInfo("Control socket listening on " + path);
  return "";
}

void ControlSocket::pump(const LineHandler& handler, int timeoutMs) {
  if (listenFd_ < 0) return;
  bool busy = false;
  for (const auto& c : clients_) busy = busy || c->hasRequest();
  polled_.clear();
  const bool listening = clients_.size() < kMaxClients;
  if (listening) polled_.push_back({listenFd_, POLLIN, 0});
  for (const auto& c : clients_) {
    const short events =
        static_cast<short>((c->wantsInput() ? POLLIN : 0) | (c->hasOutput() ? POLLOUT : 0));
    polled_.push_back({c->fd(), events, 0});
  }
  const std::size_t known = clients_.size();
  if (poll(polled_.data(), polled_.size(), busy ? 0 : timeoutMs) > 0) {
    const std::size_t first = listening ? 1 : 0;
    for (std::size_t i = 0; i < known; ++i) {
      ControlConnection& c = *clients_[i];
      const short got = polled_[first + i].revents;
      if (got & (POLLHUP | POLLERR)) {
        // Gone for good (a half-close is not a hang-up): what it sent before is still served,
        // but nothing it asked for runs on.
        c.markGone();
        c.receive(true);
        continue;
      }
      if (got & POLLIN) c.receive(false);
      if (got & POLLOUT) c.flush();
    }
    if (listening && (polled_[0].revents & POLLIN)) acceptClients();
  }

  // A line (or a slice of running work) from each client in turn, until none is left or the
  // slice is used up; what remains is served at the next pump.
  const auto deadline = ControlReply::Clock::now() + kWorkSlice;
  for (bool served = true; served && ControlReply::Clock::now() < deadline;) {
    served = false;
    for (const auto& c : clients_) served = serveOne(*c, handler, deadline) || served;
  }
  for (const auto& c : clients_)
    if (c->hasOutput()) c->flush();
  std::erase_if(clients_, [](const auto& c) { return c->finished(); });
}

void ControlSocket::acceptClients() {
  while (clients_.size() < kMaxClients) {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    clients_.push_back(std::make_unique<ControlConnection>(fd, ++lastClientId_));
    // A new client may have written already: read it in this same pump.
    clients_.back()->receive(false);
  }
}

bool ControlSocket::serveOne(ControlConnection& client, const LineHandler& handler,
                             ControlReply::Clock::time_point until) {
  if (client.work) {
    // Nobody waits for the rest of a request whose client has gone.
    if (client.gone()) {
      client.work = nullptr;
      return true;
    }
    serving_ = client.id();
    std::string line = client.work(until);
    serving_ = 0;
    if (!line.empty()) {
      client.work = nullptr;
      answer(client, line);
    }
    return true;
  }
  std::string line;
  switch (client.takeLine(line, kMaxLine)) {
    case ControlConnection::Take::None:
      return false;
    case ControlConnection::Take::TooLong:
      answer(client, R"({"ok":false,"error":"request line is longer than 16 MB"})");
      return true;
    case ControlConnection::Take::Line:
      break;
  }
  serving_ = client.id();
  ControlReply reply = handler(line);
  serving_ = 0;
  if (reply.done())
    answer(client, reply.answer);
  else if (!client.gone())
    client.work = std::move(reply.rest);
  return true;
}

ControlConnection* ControlSocket::findClient(std::uint64_t client) const {
  for (const auto& c : clients_)
    if (c->id() == client && !c->gone()) return c.get();
  return nullptr;
}

bool ControlSocket::sendTo(std::uint64_t client, const std::string& line) {
  ControlConnection* c = findClient(client);
  if (!c) return false;
  answer(*c, line);
  return !c->gone();
}

void ControlSocket::holdOpen(std::uint64_t client) {
  if (ControlConnection* c = findClient(client)) c->holdOpen();
}

void ControlSocket::answer(ControlConnection& client, const std::string& line) {
  if (!client.queue(line, kMaxPending))
    logWarning("Control socket client does not read its answers: dropped");
}

}  // namespace orbitone
