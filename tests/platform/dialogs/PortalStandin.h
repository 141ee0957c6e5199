/*
 * The constructor claims the names and publishes the objects, then starts a thread that pumps the
 * connection. A portal call is recorded in asked_ and its request path queued in pending_; after
 * each pump the thread empties that queue and sends the signals. mutex_ guards both lists and
 * response is atomic, but chosenUri has no guard and must not change while a call is under way.
 * Test ready() before use, since a failed setup only leaves the thread unstarted.
 */
#pragma once
// A stand-in desktop portal and file manager on a private bus, answering on a thread of its
// own as the real services would: SaveFile and ComposeEmail answer at once with the request
// path and then send Response there; ShowItems records what it was asked to show. What each
// was asked is kept for the test to read.
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/bus/BusConnection.h"
#include "platform/bus/BusObject.h"

namespace orbitone::test {

class PortalStandin {
 public:
  // One record per call; fields that belong to the other methods stay empty.
  struct Asked {
    std::string method;
    std::string title, currentName, currentFolder;  // SaveFile
    std::string subject, body, attachment;          // ComposeEmail (the attachment's content)
    std::vector<std::string> items;                 // ShowItems
  };

  // What SaveFile and ComposeEmail answer.
  std::atomic<std::uint32_t> response{0};
  std::string chosenUri = "file:///tmp/chosen.mp4";  // set before the call
  // Serve the file manager's name too.
  explicit PortalStandin(const std::string& address, bool withFileManager = true) {
    using namespace std::chrono_literals;
    connection_ = BusConnection::openAddress(address);
    // Returning early leaves thread_ unstarted, which is what ready() reports.
    if (!connection_ || !connection_->claimName("org.freedesktop.portal.Desktop")) return;
    if (withFileManager && !connection_->claimName("org.freedesktop.FileManager1")) return;

    BusInterfaceSpec chooser{"org.freedesktop.portal.FileChooser", {}, {}, {}};
    chooser.methods.push_back(
        {"SaveFile", "ssa{sv}", "o", [this](const std::vector<BusValue>& a, BusRefusal&) {
           Asked asked;
           asked.method = "SaveFile";
           // In "ssa{sv}" the title is the second string and the options come third. ComposeEmail
           // has one string before its options, hence at(1) there.
           asked.title = a.at(1).asText();
           if (const BusValue* v = a.at(2).find("current_name")) asked.currentName = v->asText();
           // The folder arrives as an array of bytes, not as text. Zero bytes are skipped, so a
           // terminated "/tmp\0" is kept as "/tmp" and compares equal to a plain path.
           if (const BusValue* v = a.at(2).find("current_folder"))
             for (const BusValue& b : v->items())
               if (b.asInt() != 0) asked.currentFolder += static_cast<char>(b.asInt());
           return answer(a.at(2), asked, true);
         }});
    BusInterfaceSpec email{"org.freedesktop.portal.Email", {}, {}, {}};
    email.methods.push_back(
        {"ComposeEmail", "sa{sv}", "o", [this](const std::vector<BusValue>& a, BusRefusal&) {
           Asked asked;
           asked.method = "ComposeEmail";
           if (const BusValue* v = a.at(1).find("subject")) asked.subject = v->asText();
           if (const BusValue* v = a.at(1).find("body")) asked.body = v->asText();
           // The contents of several attachments would run together in one string, in the order
           // they were sent.
           if (const BusValue* v = a.at(1).find("attachment_fds"))
             for (const BusValue& fd : v->items()) asked.attachment += readAll(fd.asInt());
           return answer(a.at(1), asked, false);
         }});
    objects_.push_back(
        BusObject::publish(*connection_, "/org/freedesktop/portal/desktop", chooser));
    objects_.push_back(BusObject::publish(*connection_, "/org/freedesktop/portal/desktop", email));
    if (withFileManager) {
      BusInterfaceSpec files{"org.freedesktop.FileManager1", {}, {}, {}};
      files.methods.push_back(
          {"ShowItems", "ass", "", [this](const std::vector<BusValue>& a, BusRefusal&) {
             Asked asked;
             asked.method = "ShowItems";
             asked.items = a.at(0).textItems();
             record(asked);
             return std::vector<BusValue>{};
           }});
      objects_.push_back(BusObject::publish(*connection_, "/org/freedesktop/FileManager1", files));
    }
    // Started last, so the constructing thread is done with the connection before the pumping
    // begins.
    thread_ = std::thread([this] {
      while (!stop_) {
        // The short timeout lets the loop notice stop_ even when no message comes.
        connection_->waitAndPump(20ms);
        std::vector<std::pair<std::string, bool>> due;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          // The lock is held for the swap alone. Sending after the pump, not inside the handler,
          // lets the method's reply go out ahead of its Response.
          due.swap(pending_);
        }
        for (const auto& [path, withUri] : due) {
          std::vector<std::pair<std::string, BusValue>> results;
          // The address is sent whatever the response code is, so a caller must judge a cancel by
          // the code and not by missing results.
          if (withUri) results.emplace_back("uris", BusValue::textArray({chosenUri}));
          connection_->emitSignal(path, "org.freedesktop.portal.Request", "Response",
                                  {BusValue::uint32(response.load()), BusValue::vardict(results)});
        }
      }
    });
  }
  ~PortalStandin() {
    // The thread must have ended before the objects it serves are removed, and the objects go
    // before the connection they were published on.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    objects_.clear();
  }
  bool ready() const { return thread_.joinable(); }
  std::vector<Asked> asked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
  }

 private:
  static std::string readAll(std::int64_t fd) {
    std::string out;
    char buffer[4096];
    ssize_t n;
    // Reading at explicit offsets starts at the beginning wherever the sender left the file
    // position, and does not move that shared position.
    off_t at = 0;
    while ((n = ::pread(static_cast<int>(fd), buffer, sizeof buffer, at)) > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
      at += n;
    }
    return out;
  }
  void record(const Asked& asked) {
    std::lock_guard<std::mutex> lock(mutex_);
    asked_.push_back(asked);
  }
  // Answers at the path the caller watches: its unique name and its handle token.
  std::vector<BusValue> answer(const BusValue& options, const Asked& asked, bool withUri) {
    // The sender is known only while its message is being handled, so this must be called from
    // within a handler.
    const char* sender = sd_bus_message_get_sender(sd_bus_get_current_message(connection_->raw()));
    const BusValue* token = options.find("handle_token");
    const std::string path = portalRequestPath(sender ? sender : "", token ? token->asText() : "");
    // Recorded before the answer is queued: once the caller has its Response, asked() already
    // holds the call.
    record(asked);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.emplace_back(path, withUri);
    }
    return {BusValue::objectPath(path)};
  }

  std::unique_ptr<BusConnection> connection_;
  std::vector<std::unique_ptr<BusObject>> objects_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Asked> asked_;
  std::vector<std::pair<std::string, bool>> pending_;
};

}  // namespace orbitone::test
