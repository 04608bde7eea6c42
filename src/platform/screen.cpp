#include "platform/screen.h"

namespace platform::screen {
namespace {

struct State {
  int width = 1080, height = 1920;
  float dpi = 160;
  Orientation requested = Orientation::portrait;
  int requests = 0;
  bool neverSleep = false;
};
State s;

}  // namespace

int width() { return s.width; }
int height() { return s.height; }
Vec2 size() { return {static_cast<float>(s.width), static_cast<float>(s.height)}; }
float dpi() { return s.dpi; }
Orientation orientation() { return s.width > s.height ? Orientation::landscape : Orientation::portrait; }
void requestOrientation(Orientation o) {
  s.requested = o;
  ++s.requests;
}
int orientationRequests() { return s.requests; }
Orientation requestedOrientation() { return s.requested; }
void setNeverSleep(bool on) { s.neverSleep = on; }
bool neverSleep() { return s.neverSleep; }
void setSize(int w, int h) {
  s.width = w > 0 ? w : 1;
  s.height = h > 0 ? h : 1;
}
void setDpi(float d) { s.dpi = d; }

}  // namespace platform::screen
