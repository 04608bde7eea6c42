// Typed hand-over from worker threads to the main thread: the engine bridge's and the link's own
// threads post work for a component they hold a Ref to, instead of sharing its fields. The
// by-name message bus (message_bus.h) stays for what is addressed by object name.
//
//   platform::post(Ref<Uci>(uci), [answer](Uci& u) { u.takeAnswer(answer); });  // any thread
#pragma once

#include <utility>

#include "platform/message_bus.h"
#include "platform/object.h"

namespace platform {

// Thread-safe. Runs `call(target)` on the main thread between frames, in posted order together
// with bus messages, before the frame's start and update steps; nothing runs when the target is
// destroyed by then. What `call` captures is destroyed on the main thread.
template <class T, class F>
void post(Ref<T> target, F call) {
  messages::detail::postCall([target = std::move(target), call = std::move(call)]() mutable {
    if (T* t = target.get()) call(*t);
  });
}

}  // namespace platform
