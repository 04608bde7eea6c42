// A request to end the process from outside (SIGTERM, SIGINT): the handler only sets a flag, and
// the frame loop sees it as a quit, so the game leaves through its ordinary quit step.
#pragma once

namespace platform::termination {

// Installs the handler for SIGTERM and SIGINT. Main thread, before the window opens (the window
// library then leaves the signals to it).
void installHandler();
// A termination signal has arrived since the start (or the last reset).
bool requested();
// Tests: forget an earlier signal.
void reset();

}  // namespace platform::termination
