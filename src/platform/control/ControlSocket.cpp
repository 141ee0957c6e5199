/*
 * Serves line-based requests over a non-blocking Unix stream socket. Nothing happens until open
 * succeeds; after that each pump polls the client, or the listening socket when there is none.
 * Received bytes gather in inbox_ until a newline completes a request, the handler's answer joins
 * outbox_, and flushClient sends as much as the kernel takes. Several of these steps can end in
 * dropClient, so code that runs after them checks clientFd_ again.
 */
#include "platform/control/ControlSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

ControlSocket::~ControlSocket() {
  dropClient();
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
  // lstat looks at the path itself, so a symbolic link counts as "not a socket" and is refused
  // rather than followed.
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
  // Kept now because the close below may overwrite errno before the message is built.
  const int bindErrno = errno;
  umask(previous);
  if (bound != 0) {
    close(fd);
    return "cannot create the control socket " + path + ": " + std::strerror(bindErrno);
  }
  chmod(path.c_str(), 0600);  // a socket needs no execute bit
  if (listen(fd, 8) != 0) {
    const std::string why = lastError();
    close(fd);
    unlink(path.c_str());
    return "cannot listen on " + path + ": " + why;
  }
  // Set only once listen has worked, so after a failed open isOpen stays false and the destructor
  // unlinks nothing.
  listenFd_ = fd;
  path_ = path;
  logInfo("Control socket listening on " + path);
  return "";
}

void ControlSocket::pump(const LineHandler& handler, int timeoutMs) {
  if (listenFd_ < 0) return;
  if (readClosed_ && outbox_.empty()) dropClient();
  pollfd fds[2]{};
  nfds_t count = 0;
  if (clientFd_ >= 0) {
    // After end of input the socket would report POLLIN on every poll and pump would never wait,
    // so it is no longer asked for. POLLHUP and POLLERR arrive without being requested.
    const short wanted =
        static_cast<short>((readClosed_ ? 0 : POLLIN) | (outbox_.empty() ? 0 : POLLOUT));
    fds[count++] = {clientFd_, wanted, 0};
  } else {
    fds[count++] = {listenFd_, POLLIN, 0};
  }
  if (poll(fds, count, timeoutMs) <= 0) return;
  if (clientFd_ < 0) {
    acceptClient();
    if (clientFd_ < 0) return;
    // The new client may have written already: read it in this same pump.
    fds[0] = {clientFd_, POLLIN, 0};
    if (poll(fds, 1, 0) <= 0) return;
  }
  // Flushing goes first to make room in outbox_ before new requests add answers to it.
  if (fds[0].revents & POLLOUT) flushClient();
  if (clientFd_ >= 0 && !readClosed_ && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
    readClient(handler);
  // Once the peer has gone completely, unsent answers have no reader, so they don't keep the
  // connection open.
  if (clientFd_ >= 0 && readClosed_ && (outbox_.empty() || (fds[0].revents & (POLLHUP | POLLERR))))
    dropClient();
}

void ControlSocket::acceptClient() {
  const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return;
  clientFd_ = fd;
  inbox_.clear();
  outbox_.clear();
  skipping_ = false;
  readClosed_ = false;
}

void ControlSocket::readClient(const LineHandler& handler) {
  char buffer[64 * 1024];
  for (;;) {
    // Reads until the socket would block. With "a\nb" in the buffer, "a" is answered and "b" stays
    // in inbox_ until a later read brings its newline.
    const ssize_t got = read(clientFd_, buffer, sizeof buffer);
    if (got == 0) {  // hung up: a half-sent line is not a request, but answers still go out
      inbox_.clear();
      readClosed_ = true;
      break;
    }
    if (got < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) dropClient();
      break;
    }
    std::string_view chunk(buffer, static_cast<std::size_t>(got));
    while (!chunk.empty() && clientFd_ >= 0) {
      const std::size_t newline = chunk.find('\n');
      const std::string_view piece = chunk.substr(0, newline);
      if (!skipping_) {
        // Checked before appending, so inbox_ never grows past kMaxLine. The error is queued once,
        // when the limit is crossed; the line's remaining bytes are discarded up to its newline.
        if (inbox_.size() + piece.size() > kMaxLine) {
          inbox_.clear();
          skipping_ = true;
          outbox_ += R"({"ok":false,"error":"request line is longer than 16 MB"})";
          outbox_ += '\n';
        } else {
          inbox_.append(piece);
        }
      }
      if (newline == std::string_view::npos) break;
      chunk.remove_prefix(newline + 1);
      if (skipping_) {
        skipping_ = false;
        continue;
      }
      // Accepts lines ending in CR LF too; lines holding only spaces or tabs get no answer.
      if (!inbox_.empty() && inbox_.back() == '\r') inbox_.pop_back();
      if (inbox_.find_first_not_of(" \t") != std::string::npos) answer(handler, inbox_);
      inbox_.clear();
    }
    if (clientFd_ < 0) return;
  }
  flushClient();
}

void ControlSocket::answer(const LineHandler& handler, std::string_view line) {
  outbox_ += handler(line);
  outbox_ += '\n';
  if (outbox_.size() > kMaxPending) {
    logWarning("Control socket client does not read its answers: dropped");
    dropClient();
  }
}

void ControlSocket::flushClient() {
  while (clientFd_ >= 0 && !outbox_.empty()) {
    const ssize_t sent = send(clientFd_, outbox_.data(), outbox_.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      // When the socket is full, the rest stays in outbox_ and a later pump asks for POLLOUT.
      // MSG_NOSIGNAL turns a vanished reader into an error here instead of a SIGPIPE that would
      // end the process.
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) dropClient();
      return;
    }
    outbox_.erase(0, static_cast<std::size_t>(sent));
  }
}

// Clears all per-client state, so the next client inherits neither a partial line nor old answers.
void ControlSocket::dropClient() {
  if (clientFd_ >= 0) close(clientFd_);
  clientFd_ = -1;
  inbox_.clear();
  outbox_.clear();
  skipping_ = false;
  readClosed_ = false;
}

}  // namespace orbitone
