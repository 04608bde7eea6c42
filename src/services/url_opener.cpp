// The desktop URL opener: posix_spawnp of xdg-open with the address as its only argument; a
// detached thread reaps the child so that no zombie is left behind.
#include "services/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/log.h"

extern char** environ;

namespace services {
namespace {

class XdgOpen : public UrlOpener {
 public:
  void open(const std::string& url) override {
    // An address that starts with '-' would be read as an option of xdg-open.
    if (url.empty() || url.front() == '-') {
      platform::log::error("Not an address to open: \"" + url + "\"");
      return;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
      platform::log::error("Cannot open " + url + ": xdg-open could not be started (" + std::strerror(error) + ")");
      return;
    }
    platform::log::info("Opening " + url);
    std::thread([pid] {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  }
};

}  // namespace

std::shared_ptr<UrlOpener> makeDesktopUrlOpener() { return std::make_shared<XdgOpen>(); }

ServiceSlot<UrlOpener>& urlOpener() {
  static ServiceSlot<UrlOpener> slot(makeDesktopUrlOpener);
  return slot;
}

}  // namespace services
