/*
 * Joins one framed link to the game: messages become posted events at once, while byte blocks
 * collect in pending_ until the game reads them. start installs the handlers, and link_ stays set
 * from then until closed or close drops it. pending_ is shared between the I/O and main threads,
 * hence its mutex.
 */
#include "link/link_channel.h"

#include "platform/log.h"
#include "platform/message_bus.h"

namespace devicelink {

void LinkChannel::post(const char* operation, std::string text) const {
  if (!callback_.empty()) platform::messages::post(callback_, operation, std::move(text));
}

void LinkChannel::start(FramedLink::Socket socket, std::string hello, FramedLink::Timings timings,
                        std::function<void()> onUp) {
  FramedLink::Handlers handlers;
  // The channel lives as long as its plug-in, whose I/O thread runs these.
  handlers.onReady = [this, onUp = std::move(onUp)] {
    platform::log::info(logName_ + ": linked to the peer");
    if (onUp) onUp();
    post(names_.connect);
  };
  handlers.onFrame = [this](Frame frame) { arrived(std::move(frame)); };
  handlers.onClosed = [this](const std::string& why) { closed(why); };
  link_ = std::make_shared<FramedLink>(std::move(socket), std::move(hello), timings, std::move(handlers));
  link_->start();
}

void LinkChannel::arrived(Frame frame) {
  if (frame.kind == FrameKind::message) {
    post(names_.message, frame.payloadText());
    return;
  }
  std::lock_guard lock(pendingMutex_);
  // Blocks run together: two of 15 bytes are read as one of 30. A byte of 200 becomes -56.
  for (uint8_t b : frame.payload) pending_.push_back(static_cast<int8_t>(b));
}

void LinkChannel::closed(const std::string& why) {
  // Taken before the reset. ready_ stays true after closing, while a link lost during the hellos
  // was never up and posts no disconnect event.
  const bool wasUp = up();
  link_.reset();
  platform::log::info(logName_ + ": link closed: " + why);
  if (wasUp) post(names_.disconnect);
}

void LinkChannel::send(Frame frame) {
  if (!up()) {
    platform::log::warning(logName_ + ": nothing sent, no link is up");
    return;
  }
  if (frame.payload.size() > kMaxFramePayload) {
    platform::log::error(logName_ + ": nothing sent, over the frame size limit");
    return;
  }
  link_->send(std::move(frame));
}

void LinkChannel::close() {
  // Pending handlers keep the link alive, so dropping the pointer alone would leave the socket
  // open.
  if (link_) link_->close();
  link_.reset();
  std::lock_guard lock(pendingMutex_);
  pending_.clear();
}

PluginRead LinkChannel::read() {
  std::lock_guard lock(pendingMutex_);
  if (pending_.empty()) return {};
  PluginRead r{PluginRead::Kind::bytes, std::move(pending_)};
  pending_.clear();
  return r;
}

}  // namespace devicelink
