/*
 * Buffers both directions of one client socket, so a server loop can read, serve and send in small
 * steps. Received bytes gather in one string, from which lines are cut by moving an offset.
 * Answers gather in another until the socket takes them. Two separate flags record how the client
 * ended: a half-close still lets answers out, while gone means nothing more can be delivered.
 */
#include "platform/control/ControlConnection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace orbitone {

ControlConnection::ControlConnection(int fd, std::uint64_t id) : fd_(fd), id_(id) {}

ControlConnection::~ControlConnection() {
  if (fd_ >= 0) close(fd_);
}

bool ControlConnection::hasWholeLine() const {
  return inbox_.find('\n', std::max(head_, scanned_)) != std::string::npos;
}

bool ControlConnection::wantsInput() const {
  return !gone_ && !readClosed_ && !work && !hasWholeLine();
}

bool ControlConnection::finished() const {
  // Whole lines received before the client vanished are still served, and running work is
  // finished. Unsent output does not count here, since nobody can read it.
  if (gone_) return !work && !hasWholeLine();
  return readClosed_ && !held_ && !work && !hasWholeLine() && outbox_.empty();
}

ControlConnection::Take ControlConnection::takeLine(std::string& line, std::size_t maxLine) {
  for (;;) {
    const std::size_t newline = inbox_.find('\n', std::max(head_, scanned_));
    if (newline == std::string::npos) {
      // Remembers how far the search got, so a long line arriving in pieces is not scanned from
      // its start each time.
      scanned_ = inbox_.size();
      if (skipping_) {
        inbox_.clear();
        head_ = scanned_ = 0;
      } else if (inbox_.size() - head_ > maxLine) {
        inbox_.clear();
        head_ = scanned_ = 0;
        skipping_ = true;
        return Take::TooLong;
      } else if (readClosed_ || gone_) {
        // A line the client never finished is not a request.
        inbox_.clear();
        head_ = scanned_ = 0;
      }
      return Take::None;
    }
    const std::size_t start = head_;
    head_ = newline + 1;
    scanned_ = head_;
    if (skipping_) {
      skipping_ = false;
      continue;
    }
    std::size_t end = newline;
    // For "a\r\nb" the newline is at 2, the line becomes "a" and head_ moves to 3, where "b" waits
    // for its own newline.
    if (end > start && inbox_[end - 1] == '\r') --end;
    line.assign(inbox_, start, end - start);
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    return Take::Line;
  }
}

void ControlConnection::receive(bool all) {
  // Served lines go before more are read, so the buffer holds only what is still to serve.
  if (head_ > 0) {
    inbox_.erase(0, head_);
    // Both offsets shift with the erased bytes: head_ 5 and scanned_ 9 become 0 and 4.
    scanned_ -= std::min(scanned_, head_);
    head_ = 0;
  }
  char buffer[64 * 1024];
  do {
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got == 0) {
      readClosed_ = true;
      return;
    }
    if (got < 0) {
      if (errno == EINTR) continue;
      // EAGAIN only means that nothing has arrived yet, so the connection stays usable.
      if (errno != EAGAIN && errno != EWOULDBLOCK) gone_ = true;
      return;
    }
    inbox_.append(buffer, static_cast<std::size_t>(got));
    // While skipping an over-long line, keep only what follows its end.
    if (skipping_) {
      const std::size_t newline = inbox_.find('\n');
      if (newline == std::string::npos) {
        inbox_.clear();
      } else {
        // The bytes after the newline start a fresh request, so they stay and are searched from 0.
        inbox_.erase(0, newline + 1);
        skipping_ = false;
      }
      scanned_ = 0;
    }
  } while (all);
}

bool ControlConnection::queue(const std::string& line, std::size_t maxPending) {
  if (gone_) return true;  // nobody to read it
  outbox_ += line;
  outbox_ += '\n';
  if (outbox_.size() <= maxPending) return true;
  // Going over the limit drops the whole backlog and the client with it, which bounds the memory a
  // client that never reads can take.
  outbox_.clear();
  gone_ = true;
  return false;
}

void ControlConnection::flush() {
  while (!gone_ && !outbox_.empty()) {
    const ssize_t sent = send(fd_, outbox_.data(), outbox_.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        gone_ = true;
        outbox_.clear();
      }
      return;
    }
    // A partial send leaves the rest at the front, so lines go out complete and in order over
    // later calls.
    outbox_.erase(0, static_cast<std::size_t>(sent));
  }
}

}  // namespace orbitone
