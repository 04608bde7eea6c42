// One link to the peer over a stream socket (TCP or RFCOMM): each side first sends a hello
// naming the service, then text messages and byte blocks travel as frames. The link closes on an
// oversized or malformed frame, a wrong hello or none within the hello limit (a peer that trickles
// bytes must not hold the one slot), a peer that stays silent past the limit (each side pings
// while idle), or a peer that does not take what is sent. Runs on its plug-in's I/O thread
// only: every call, and every handler, happens there.
#pragma once

#include <array>
#include <asio.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "link/frame_codec.h"

namespace devicelink {

class FramedLink : public std::enable_shared_from_this<FramedLink> {
 public:
  using Socket = asio::generic::stream_protocol::socket;

  struct Handlers {
    std::function<void()> onReady;                     // the peer's hello matched
    std::function<void(Frame)> onFrame;                // a message or a byte block
    std::function<void(const std::string&)> onClosed;  // why; never after close()
  };
  struct Timings {
    std::chrono::milliseconds pingEvery{1000};
    std::chrono::milliseconds silenceLimit{5000};
    std::chrono::milliseconds helloLimit{5000};  // from the connection to the peer's hello
  };

  FramedLink(Socket socket, std::string hello, Timings timings, Handlers handlers);
  void start();
  // Queued behind the frames not yet written; one write is in flight at a time.
  void send(Frame frame);
  // Closes without calling onClosed.
  void close();
  bool ready() const { return ready_; }

 private:
  void readMore();
  void received(const Frame& frame);
  void writeNext();
  void fail(const std::string& why);
  void watch();
  void pingWhenIdle();

  static constexpr size_t kMaxQueuedFrames = 256;

  Socket socket_;
  std::string hello_;
  Timings timings_;
  Handlers handlers_;
  asio::steady_timer watchdog_;
  asio::steady_timer pinger_;
  FrameDecoder decoder_;
  std::deque<std::vector<uint8_t>> outbox_;
  std::array<uint8_t, 4096> readBuffer_{};
  std::chrono::steady_clock::time_point lastHeard_;
  std::chrono::steady_clock::time_point started_;
  bool writing_ = false;
  bool ready_ = false;
  bool closed_ = false;
};

}  // namespace devicelink
