// Remembered window sizes as JSON: {"portrait": [540, 960], "landscape": [960, 540]}.
#include "platform/sdl/window_sizes.h"

#include <nlohmann/json.hpp>

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/regular_file.h"

namespace platform::sdl {
namespace {

constexpr int kSmallest = 160, kLargest = 16384;
constexpr size_t kLargestFile = 64 * 1024;

const std::pair<Orientation, const char*> kKeys[] = {{Orientation::portrait, "portrait"},
                                                     {Orientation::landscape, "landscape"}};

// A size the window can take in that orientation.
bool fits(Orientation o, int64_t w, int64_t h) {
  const bool inRange = w >= kSmallest && h >= kSmallest && w <= kLargest && h <= kLargest;
  // A square counts as portrait, since only w > h is landscape: 600 by 600 fits portrait alone.
  return inRange && (o == Orientation::landscape) == (w > h);
}

}  // namespace

WindowSizes loadWindowSizes(const std::filesystem::path& file) {
  WindowSizes sizes;
  // A FIFO or a folder in its place must not hold up the start.
  const RegularFileRead read = readRegularFile(file, kLargestFile);
  if (read.outcome == RegularFileRead::Outcome::missing) return sizes;
  // With exceptions off, bad syntax gives a discarded value, which is not an object, so the check
  // below catches it along with valid JSON of the wrong shape.
  const auto json = nlohmann::json::parse(read.text, nullptr, false);
  if (!json.is_object()) {
    log::warning("Window sizes not readable, using the defaults: " + file.string());
    return sizes;
  }
  for (auto [orientation, key] : kKeys) {
    // Each key is judged alone, so a bad portrait entry does not cost a good landscape one.
    auto it = json.find(key);
    if (it == json.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() ||
        !(*it)[1].is_number_integer())
      continue;
    // Kept at 64 bits until fits() has checked the range: 4294967836 cut to 32 bits first would
    // pass as 540.
    const auto w = (*it)[0].get<int64_t>(), h = (*it)[1].get<int64_t>();
    if (fits(orientation, w, h)) sizes[orientation] = {static_cast<int>(w), static_cast<int>(h)};
  }
  return sizes;
}

bool saveWindowSizes(const std::filesystem::path& file, const WindowSizes& sizes) {
  nlohmann::json json = nlohmann::json::object();
  // An orientation with no size is left out rather than written as zeros.
  for (auto [orientation, key] : kKeys)
    if (auto it = sizes.find(orientation); it != sizes.end()) json[key] = {it->second.width, it->second.height};
  return writeFileAtomically(file, json.dump() + "\n");
}

}  // namespace platform::sdl
