// Touches and keys of the current frame. The mouse is finger 0. Positions are in screen pixels
// with the origin at the lower-left corner. Backends and the script runner queue raw events;
// the runtime turns them into this frame's touches. Main thread only (queueing: any thread).
#pragma once

#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

enum class TouchPhase { began, moved, stationary, ended, canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::began;
};

struct InputEvent {
  enum class Kind { fingerDown, fingerMove, fingerUp, fingerCancel, keyDown, keyUp, text, wheel };
  Kind kind;
  int fingerId = 0;
  Vec2 position{0, 0};
  std::string key;  // lower-case key name ("escape", "return", "a") or typed UTF-8 text
  Vec2 wheel{0, 0};  // wheel notches; y > 0 turned away from the user
};

namespace input {

const std::vector<Touch>& touches();
int touchCount();
const Touch& getTouch(int index);
// Keys by lower-case name: pressed this frame / held / released this frame.
bool getKeyDown(const std::string& key);
bool getKey(const std::string& key);
bool getKeyUp(const std::string& key);
// Text typed this frame (UTF-8).
const std::string& typedText();
// Wheel notches turned this frame (y > 0 away from the user), and where the pointer was.
Vec2 wheelDelta();
Vec2 wheelPosition();

// Queues an event for the next frame. Thread-safe.
void queue(InputEvent event);
// Runtime only: applies the queued events to make this frame's state.
void beginFrame();
void reset();

}  // namespace input
}  // namespace platform
