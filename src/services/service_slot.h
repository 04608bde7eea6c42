// The implementation of a device-service interface in use: the desktop one, made on first use,
// unless a test installed another. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace services {

template <class Interface>
class ServiceSlot {
 public:
  using Factory = std::function<std::shared_ptr<Interface>()>;
  explicit ServiceSlot(Factory makeDesktop) : makeDesktop_(std::move(makeDesktop)) {}

  Interface& get() { return *shared(); }
  const std::shared_ptr<Interface>& shared() {
    if (!current_) current_ = makeDesktop_();
    return current_;
  }
  // nullptr goes back to the desktop implementation at the next use.
  void install(std::shared_ptr<Interface> implementation) { current_ = std::move(implementation); }

 private:
  Factory makeDesktop_;
  std::shared_ptr<Interface> current_;
};

}  // namespace services
