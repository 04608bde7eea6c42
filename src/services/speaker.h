// Speaker: reads short texts aloud through the desktop's speech service, whose voice and rate the
// player has already set up. Main thread; saying never waits for the service.
#pragma once

#include <memory>
#include <string>

#include "services/service_slot.h"

namespace services {

class Speaker {
 public:
  enum class State { opening, ready, missing };
  virtual ~Speaker() = default;
  // The connection is made off the main thread; until it is, texts wait for it.
  virtual State state() const = 0;
  // Queues `text` in a language code ("it", "en", "de") after what is being said, or in its place
  // when `interrupt`.
  virtual void say(const std::string& text, const std::string& language, bool interrupt) = 0;
};

// The speaker in use (speech-dispatcher unless a test installed another).
ServiceSlot<Speaker>& speaker();

// Opens its connection at once on a worker; `address` is a speech-dispatcher address
// ("unix_socket:/path"), empty for the session's own.
std::shared_ptr<Speaker> makeSpeechDispatcher(const std::string& address = {});

// The game's language as a speech language code.
std::string speechLanguage();

// Says `text` when the "read aloud" setting is on.
void readAloud(const std::string& text, bool interrupt = false);

}  // namespace services
