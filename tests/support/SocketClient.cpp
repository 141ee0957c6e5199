/*
 * Wraps one connected stream socket, with line splitting on top of raw reads, and a temporary
 * folder for the socket path. Bytes read past a line's end wait in a shared buffer, which both
 * receive methods empty before they read more, so the two can be mixed without losing or
 * reordering data.
 */
#include "support/SocketClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace orbitone::test {

SocketClient::SocketClient(const std::string& path, int waitMs) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // At most 107 bytes are copied, and the zeroed struct keeps the last byte as terminator.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  // One attempt is made even with a wait of 0, and each retry uses a fresh socket.
  do {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    connected_ = connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (connected_) return;
    close(fd_);
    fd_ = -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
}

SocketClient::~SocketClient() {
  hangUp();
}

bool SocketClient::send(const std::string& bytes) {
  std::size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE could end the test
    // process.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return fd_ >= 0;
}

void SocketClient::finishSending() {
  if (fd_ >= 0) shutdown(fd_, SHUT_WR);
}

void SocketClient::hangUp() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

std::string SocketClient::receive(int ms) {
  std::string got;
  std::swap(got, pending_);
  pollfd p{fd_, POLLIN, 0};
  // Only the wait for the first bytes may last `ms`; after that a zero timeout drains what is
  // already there.
  while (fd_ >= 0 && poll(&p, 1, got.empty() ? ms : 0) > 0) {
    char buffer[4096];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

std::string SocketClient::receiveLine(int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  std::string got = pending_;
  // Cleared because receive() hands out the pending bytes too and would add them a second time.
  pending_.clear();
  while (got.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline)
    got += receive(20);
  const std::size_t newline = got.find('\n');
  if (newline == std::string::npos) {
    pending_ = got;
    return "";
  }
  // After "a\nb" arrives, "a" is returned and "b" waits here for the next call.
  pending_ = got.substr(newline + 1);
  return got.substr(0, newline);
}

ShortTempDir::ShortTempDir() {
  char name[] = "/tmp/orbitone-sock-XXXXXX";
  if (mkdtemp(name)) path_ = name;
}

ShortTempDir::~ShortTempDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace orbitone::test
