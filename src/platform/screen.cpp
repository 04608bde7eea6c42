/*
 * Reads and writes the screen values of the current host context, so switching the host switches
 * all of them together.
 */
#include "platform/screen.h"

#include "platform/host_context.h"

namespace platform::screen {
namespace {

HostContext::Screen& state() { return host().screen; }

}  // namespace

int width() { return state().width; }
int height() { return state().height; }
Vec2 size() { return {static_cast<float>(state().width), static_cast<float>(state().height)}; }
float dpi() { return state().dpi; }
// A square screen counts as portrait.
Orientation orientation() { return state().width > state().height ? Orientation::landscape : Orientation::portrait; }
void requestOrientation(Orientation o) {
  state().requested = o;
  // Counts repeats of the same orientation too, so each request stays distinct.
  ++state().requests;
}
int orientationRequests() { return state().requests; }
Orientation requestedOrientation() { return state().requested; }
void setNeverSleep(bool on) { state().neverSleep = on; }
bool neverSleep() { return state().neverSleep; }
void setSize(int w, int h) {
  // At least one pixel per side, so 0x0 becomes 1x1 and divisions by the size stay defined.
  state().width = w > 0 ? w : 1;
  state().height = h > 0 ? h : 1;
}
void setDpi(float d) { state().dpi = d; }

}  // namespace platform::screen
