// The link to the peer as one plug-in holds it: the framed connection, the received byte blocks
// waiting for the game's read, and the events it posts to the callback object under the
// plug-in's own names. Only read() runs on the main thread; everything else on the I/O thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/framed_link.h"
#include "link/radio_plugins.h"

namespace devicelink {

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
  void post(const char* operation, std::string text = {}) const;
  // A link exists (up or still exchanging hellos).
  bool busy() const { return static_cast<bool>(link_); }
  bool up() const { return link_ && link_->ready(); }
  // Starts the link on a connected socket; `onUp` runs when the hellos have matched, just
  // before the connect event goes out.
  void start(FramedLink::Socket socket, std::string hello, FramedLink::Timings timings, std::function<void()> onUp);
  void send(Frame frame);
  // Closes without a disconnection event and drops what was not read.
  void close();
  const std::string& logName() const { return logName_; }

  // Main thread: what arrived since the last read.
  PluginRead read();

 private:
  void arrived(Frame frame);
  void closed(const std::string& why);

  std::string logName_;
  EventNames names_;
  std::string callback_;
  std::shared_ptr<FramedLink> link_;
  // The lock is held only to append or to take.
  std::mutex pendingMutex_;
  std::vector<int8_t> pending_;
};

}  // namespace devicelink
