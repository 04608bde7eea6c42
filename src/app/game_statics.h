// The game's own process-wide records, which live for the process by design (`features`, `Lang`,
// the sound player), put back as at a fresh start in one call, so that tests of whole screens
// can share a process. The host's state needs no such call: each Runtime brings its own.
#pragma once

#include <functional>

namespace app {

// Main thread, with no runtime running. `systemLanguage` stands in for the device's language
// (the host numbering: 10 English, 15 German, 21 Italian).
void resetGameStatics(std::function<int()> systemLanguage);

}  // namespace app
