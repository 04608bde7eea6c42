// Opening an address with the system's handler. On the desktop that is xdg-open, started
// directly with the address as its one argument (no shell), so the address cannot become a
// command; a missing xdg-open is logged. Main thread.
#pragma once

#include <memory>
#include <string>

#include "services/service_slot.h"

namespace services {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Non-blocking: the handler runs on its own.
  virtual void open(const std::string& url) = 0;
};

// The opener in use (the desktop one unless a test installed another).
ServiceSlot<UrlOpener>& urlOpener();

std::shared_ptr<UrlOpener> makeDesktopUrlOpener();

}  // namespace services
