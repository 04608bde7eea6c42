/*
 * Carries frames over one connected socket by chains of asynchronous steps that renew themselves:
 * reading, writing while the outbox holds frames, the watchdog and the pinger. The handlers hold a
 * shared pointer to the link, so one must own it before start(), and it lives until its last
 * pending step has ended. They look at closed_ first, since a step may still complete after the
 * link was closed. Errors end in fail(), which closes the link and then reports why.
 */
#include "link/framed_link.h"

#include <algorithm>

namespace devicelink {

FramedLink::FramedLink(Socket socket, std::string hello, Timings timings, Handlers handlers)
    : socket_(std::move(socket)),
      hello_(std::move(hello)),
      timings_(timings),
      handlers_(std::move(handlers)),
      watchdog_(socket_.get_executor()),
      pinger_(socket_.get_executor()) {}

void FramedLink::start() {
  // Both limits count from here, so a peer that never sends a byte still runs into them. The hello
  // is queued before anything else because received() rejects any other first frame.
  lastHeard_ = started_ = std::chrono::steady_clock::now();
  send(Frame::text(FrameKind::hello, hello_));
  readMore();
  watch();
  pingWhenIdle();
}

void FramedLink::send(Frame frame) {
  if (closed_) return;
  // The frame being written stays in the outbox and counts: with 256 there, one more ends the
  // link.
  if (outbox_.size() >= kMaxQueuedFrames) {
    fail("the peer does not take what is sent");
    return;
  }
  outbox_.push_back(encodeFrame(frame));
  if (!writing_) writeNext();
}

void FramedLink::close() {
  if (closed_) return;
  closed_ = true;
  asio::error_code ignored;
  watchdog_.cancel();
  pinger_.cancel();
  socket_.shutdown(asio::socket_base::shutdown_both, ignored);
  socket_.close(ignored);
}

void FramedLink::fail(const std::string& why) {
  if (closed_) return;
  // Closing first sets closed_, so onClosed runs at most once however many steps fail.
  close();
  if (handlers_.onClosed) handlers_.onClosed(why);
}

void FramedLink::readMore() {
  socket_.async_read_some(asio::buffer(readBuffer_), [self = shared_from_this()](asio::error_code ec, size_t n) {
    if (self->closed_) return;
    if (ec) {
      self->fail(ec == asio::error::eof ? "the peer closed the link" : "read failed: " + ec.message());
      return;
    }
    self->lastHeard_ = std::chrono::steady_clock::now();
    if (!self->decoder_.feed({self->readBuffer_.data(), n})) {
      self->fail(FrameDecoder::describe(self->decoder_.error()));
      return;
    }
    while (auto frame = self->decoder_.next()) {
      self->received(*frame);
      // A handler may have closed the link while taking this frame; the rest is then not
      // delivered.
      if (self->closed_) return;
    }
    if (self->decoder_.error() != FrameDecoder::Error::none) {
      self->fail(FrameDecoder::describe(self->decoder_.error()));
      return;
    }
    self->readMore();
  });
}

void FramedLink::received(const Frame& frame) {
  if (!ready_) {
    if (frame.kind != FrameKind::hello || frame.payloadText() != hello_) {
      fail("the peer does not speak " + hello_);
      return;
    }
    ready_ = true;
    if (handlers_.onReady) handlers_.onReady();
    return;
  }
  switch (frame.kind) {
    case FrameKind::ping: return;
    case FrameKind::hello: fail("a second hello"); return;
    case FrameKind::message:
    case FrameKind::bytes:
      if (handlers_.onFrame) handlers_.onFrame(frame);
      return;
  }
}

void FramedLink::writeNext() {
  if (outbox_.empty() || closed_) {
    writing_ = false;
    return;
  }
  writing_ = true;
  // The buffer points into the front element, which must stay until the write ends; push_back on a
  // deque does not move it.
  asio::async_write(socket_, asio::buffer(outbox_.front()), [self = shared_from_this()](asio::error_code ec, size_t) {
    if (self->closed_) return;
    if (ec) {
      self->fail("write failed: " + ec.message());
      return;
    }
    self->outbox_.pop_front();
    self->writeNext();
  });
}

// Checks a few times per limit whether the peer has said its hello and been heard from.
void FramedLink::watch() {
  // With both limits at 5000 ms this checks every 1250 ms, so silence is noticed after 5 to about
  // 6.25 seconds.
  watchdog_.expires_after(std::min(timings_.silenceLimit, timings_.helloLimit) / 4);
  watchdog_.async_wait([self = shared_from_this()](asio::error_code ec) {
    if (ec || self->closed_) return;
    const auto now = std::chrono::steady_clock::now();
    if (!self->ready_ && now - self->started_ > self->timings_.helloLimit) {
      self->fail("no hello in time");
      return;
    }
    if (now - self->lastHeard_ > self->timings_.silenceLimit) {
      self->fail("the peer stopped answering");
      return;
    }
    self->watch();
  });
}

void FramedLink::pingWhenIdle() {
  pinger_.expires_after(timings_.pingEvery);
  pinger_.async_wait([self = shared_from_this()](asio::error_code ec) {
    if (ec || self->closed_) return;
    if (self->outbox_.empty()) self->send(Frame{FrameKind::ping, {}});
    self->pingWhenIdle();
  });
}

}  // namespace devicelink
