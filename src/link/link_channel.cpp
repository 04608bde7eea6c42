/*
 * Turns what a framed link reports into events for the game and bytes for its read(). Text
 * messages go to the message bus and are counted until delivered; byte blocks collect in pending_
 * under the lock. Going over a limit in either closes the link through breakOff(), which joins the
 * path of a lost link in closed(). The link object exists from start() until closed() or close()
 * resets it, and busy() and up() are answered from it.
 */
#include "link/link_channel.h"

#include "platform/log.h"
#include "platform/message_bus.h"

namespace devicelink {

bool UnreadEvents::post(const std::string& object, const char* operation, std::string text) {
  const size_t n = text.size();
  // Only the I/O thread adds and the posted calls only subtract, so the counts can at most fall
  // between this check and the additions, and the bounds hold.
  if (counts_->frames.load(std::memory_order_relaxed) + 1 > kMaxUnreadFrames ||
      counts_->bytes.load(std::memory_order_relaxed) + n > kMaxUnreadBytes)
    return false;
  counts_->frames.fetch_add(1, std::memory_order_relaxed);
  counts_->bytes.fetch_add(n, std::memory_order_relaxed);
  platform::messages::post(object, operation, std::move(text));
  // The call holds the counts themselves, so one left over from an earlier link lowers the old
  // counts, not those of a new link.
  platform::messages::detail::postCall([counts = counts_, n] {
    counts->frames.fetch_sub(1, std::memory_order_relaxed);
    counts->bytes.fetch_sub(n, std::memory_order_relaxed);
  });
  return true;
}

void LinkChannel::post(const char* operation, std::string text) const {
  if (!callback_.empty()) platform::messages::post(callback_, operation, std::move(text));
}

void LinkChannel::start(FramedLink::Socket socket, std::string hello, FramedLink::Timings timings, std::string peer,
                        std::function<void()> onUp) {
  FramedLink::Handlers handlers;
  // The channel lives as long as its plug-in, whose I/O thread runs these.
  handlers.onReady = [this, onUp = std::move(onUp), peer = std::move(peer)] {
    platform::log::info(logName_ + ": linked to the peer " + peer);
    if (onUp) onUp();
    post(names_.connect, peer);
  };
  handlers.onFrame = [this](Frame frame) { arrived(std::move(frame)); };
  handlers.onClosed = [this](const std::string& why) { closed(why); };
  unreadMessages_ = UnreadEvents{};
  dropPending();  // what an earlier link left is not this one's
  link_ = std::make_shared<FramedLink>(std::move(socket), std::move(hello), timings, std::move(handlers));
  link_->start();
}

void LinkChannel::arrived(Frame frame) {
  if (frame.kind == FrameKind::message) {
    if (callback_.empty()) return;
    if (!unreadMessages_.post(callback_, names_.message, frame.payloadText()))
      breakOff("the game has not taken the peer's last " + std::to_string(unreadMessages_.frames()) + " messages");
    return;
  }
  {
    // The lock ends with this block, before breakOff(). Blocks are joined: two of 15 bytes are
    // read as one run of 30.
    std::lock_guard lock(pendingMutex_);
    if (pendingFrames_ < kMaxUnreadFrames && pending_.size() + frame.payload.size() <= kMaxUnreadBytes) {
      ++pendingFrames_;
      for (uint8_t b : frame.payload) pending_.push_back(static_cast<int8_t>(b));
      return;
    }
  }
  breakOff("the game has not read the peer's last " + std::to_string(kMaxUnreadFrames) + " byte blocks");
}

// Ends the link as a broken one: the game hears of it as of a lost link.
void LinkChannel::breakOff(const std::string& why) {
  if (!link_) return;
  link_->close();
  closed(why);
}

void LinkChannel::closed(const std::string& why) {
  // ready() stays true after the link closes, so this still tells a link that was up from one that
  // ended before its hello; the latter is only logged.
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
  // Sent, it would cost the whole link, as the peer's decoder refuses such a length.
  if (frame.payload.size() > kMaxFramePayload) {
    platform::log::error(logName_ + ": nothing sent, over the frame size limit");
    return;
  }
  link_->send(std::move(frame));
}

void LinkChannel::close() {
  if (link_) link_->close();
  link_.reset();
  dropPending();
}

void LinkChannel::dropPending() {
  std::lock_guard lock(pendingMutex_);
  pending_.clear();
  pendingFrames_ = 0;
}

PluginRead LinkChannel::read() {
  std::lock_guard lock(pendingMutex_);
  if (pending_.empty()) return {};
  PluginRead r{PluginRead::Kind::bytes, std::move(pending_)};
  // A moved-from vector has no promised content; clearing makes it empty for the next block.
  pending_.clear();
  pendingFrames_ = 0;
  return r;
}

}  // namespace devicelink
