// A tap at the centre of a named object, as a finger would make it: down in one frame, up in
// the next, through the runtime's hit tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace testing_support {

inline void tap(platform::Runtime& runtime, const std::string& name) {
  platform::GameObject* object = runtime.find(name);
  ASSERT_NE(object, nullptr) << name;
  ASSERT_TRUE(object->activeInHierarchy()) << name;
  runtime.ensureLayout();
  const platform::Vec2 at = object->rect().canvasCenter() * platform::Canvas::scaleFactor(platform::screen::size());
  platform::input::queue({platform::InputEvent::Kind::fingerDown, 0, at, {}});
  runtime.frame();
  platform::input::queue({platform::InputEvent::Kind::fingerUp, 0, at, {}});
  runtime.frame();
}

}  // namespace testing_support
