#pragma once
// A script's end of a Unix control socket: connect, send bytes, read what has arrived.
#include <string>

namespace orbitone::test {

class SocketClient {
 public:
  // Tries for up to `waitMs` (a starting app may not be listening yet).
  explicit SocketClient(const std::string& path, int waitMs = 0);
  ~SocketClient();
  SocketClient(const SocketClient&) = delete;
  SocketClient& operator=(const SocketClient&) = delete;

  bool connected() const { return connected_; }
  bool send(const std::string& bytes);
  void finishSending();
  void hangUp();
  // Whatever has arrived, waiting up to `ms` for the first bytes.
  std::string receive(int ms = 0);
  // The next whole line (without its newline), waiting up to `ms`; empty when none came.
  std::string receiveLine(int ms);

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::string pending_;
};

// A short folder in /tmp (socket paths are limited to 108 bytes), removed with the object.
class ShortTempDir {
 public:
  ShortTempDir();
  ~ShortTempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace orbitone::test
