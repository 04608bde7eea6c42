// One value of a component's dump, as a script's `expect` reads it.
#pragma once

#include <string>

#include "platform/object.h"

namespace testing_support {

inline constexpr const char* kAbsent = "(absent)";

// The value dumped under `key`, or kAbsent when the dump has no such key.
inline std::string dumpValue(const platform::Component& component, const std::string& key) {
  platform::DumpLines lines;
  component.dump(lines);
  for (const auto& [k, v] : lines)
    if (k == key) return v;
  return kAbsent;
}

}  // namespace testing_support
