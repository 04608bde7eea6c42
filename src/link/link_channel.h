// The link to the peer as one plug-in holds it: the framed connection, the received byte blocks
// waiting for the game's read, and the events it posts to the callback object under the
// plug-in's own names. What the peer sends is bounded while the game has not taken it: past the
// unread limits in messages not yet delivered, or in byte blocks not yet read, the link closes
// with the disconnection event, as a broken link does.
// Only read() runs on the main thread; everything else on the I/O thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/framed_link.h"
#include "link/radio_plugins.h"
#include "link/unread_limits.h"

namespace devicelink {

// Events posted to the main thread and not yet delivered there, counted across the two threads:
// each posted event is followed on the bus by a call that takes it off the count.
class UnreadEvents {
 public:
  // I/O thread: false, and nothing posted, when one more would pass either bound.
  bool post(const std::string& object, const char* operation, std::string text);
  bool hasRoomFor(size_t frames) const { return this->frames() + frames <= kMaxUnreadFrames; }
  size_t frames() const { return counts_->frames.load(std::memory_order_relaxed); }

 private:
  struct Counts {
    std::atomic<size_t> frames{0};
    std::atomic<size_t> bytes{0};
  };
  std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
};

class LinkChannel {
 public:
  struct EventNames {
    const char* connect;
    const char* message;
    const char* disconnect;
  };

  LinkChannel(std::string logName, EventNames names) : logName_(std::move(logName)), names_(names) {}

  // I/O thread.
  void setCallback(std::string callbackObject) { callback_ = std::move(callbackObject); }
  const std::string& callback() const { return callback_; }
  void post(const char* operation, std::string text = {}) const;
  // A link exists (up or still exchanging hellos).
  bool busy() const { return static_cast<bool>(link_); }
  bool up() const { return link_ && link_->ready(); }
  // Starts the link on a connected socket; `onUp` runs when the hellos have matched, just
  // before the connect event goes out with `peer`, the peer's address, as its text.
  void start(FramedLink::Socket socket, std::string hello, FramedLink::Timings timings, std::string peer,
             std::function<void()> onUp);
  void send(Frame frame);
  // Closes without a disconnection event and drops what was not read.
  void close();
  const std::string& logName() const { return logName_; }

  // Main thread: what arrived since the last read.
  PluginRead read();

 private:
  void arrived(Frame frame);
  void closed(const std::string& why);
  void breakOff(const std::string& why);
  void dropPending();

  std::string logName_;
  EventNames names_;
  std::string callback_;
  std::shared_ptr<FramedLink> link_;
  UnreadEvents unreadMessages_;  // a new count for each link
  // The lock is held only to append or to take.
  std::mutex pendingMutex_;
  std::vector<int8_t> pending_;
  size_t pendingFrames_ = 0;
};

}  // namespace devicelink
