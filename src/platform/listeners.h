// Listener lists of interface events (click, value changed, end edit). Adding a listener returns
// a handle that removes it; a listener added with an owner component goes away with that
// component, so a handler that captures its controller can never run after the controller is
// gone (a button kept across scenes outlives the scene's controllers). Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace platform {

// Names one listener of one list; 0 names none.
struct ListenerId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const ListenerId&) const = default;
};

namespace detail {
// Ids are unique across all lists, so one id never names a listener of another list.
inline uint64_t nextListenerId() {
  static uint64_t last = 0;
  return ++last;
}
}  // namespace detail

template <class... Args>
class Listeners {
 public:
  using Handler = std::function<void(Args...)>;

  Listeners() = default;
  // A copy (instantiate) gets listeners of its own.
  Listeners(const Listeners& o) : entries_(std::make_shared<std::vector<Entry>>(*o.entries_)) {}
  Listeners& operator=(const Listeners& o) {
    entries_ = std::make_shared<std::vector<Entry>>(*o.entries_);
    return *this;
  }

  ListenerId add(Handler handler) { return add({}, std::move(handler), false); }
  // The listener is dropped once `owner` is destroyed.
  ListenerId add(const Component& owner, Handler handler) { return add(Ref<const Component>(owner), std::move(handler), true); }
  void remove(ListenerId id) {
    std::erase_if(*entries_, [id](const Entry& e) { return e.id == id; });
  }
  void clear() { entries_->clear(); }
  // Listeners that can still run.
  size_t size() const {
    return static_cast<size_t>(std::count_if(entries_->begin(), entries_->end(), [](const Entry& e) { return e.live(); }));
  }

  // Runs every live listener in the order added. A handler may add or remove listeners or destroy
  // the sender: listeners added during the call wait for the next one, removed ones do not run.
  // The list is held for the call, so a handler that frees the sender (a scene opened at once)
  // leaves nothing dangling.
  void invoke(Args... args) {
    const std::shared_ptr<std::vector<Entry>> list = entries_;
    std::erase_if(*list, [](const Entry& e) { return !e.live(); });
    if (list->empty()) return;
    const std::vector<Entry> snapshot = *list;
    for (const Entry& e : snapshot) {
      if (!e.live() || !contains(*list, e.id)) continue;
      e.handler(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Ref<const Component> owner;
    bool owned;
    Handler handler;
    bool live() const { return !owned || static_cast<bool>(owner); }
  };
  ListenerId add(Ref<const Component> owner, Handler handler, bool owned) {
    const ListenerId id{detail::nextListenerId()};
    entries_->push_back({id, std::move(owner), owned, std::move(handler)});
    return id;
  }
  static bool contains(const std::vector<Entry>& list, ListenerId id) {
    return std::any_of(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; });
  }

  std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
};

}  // namespace platform
