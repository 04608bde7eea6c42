/*
 * Checks for the K key on each update and saves the screen as a numbered PNG. capture() makes the
 * folder, scans it for the largest number in use and hands the next file name to the runtime's
 * backend; a failure at either end is logged and gives no file.
 */
#include "services/screen_shots.h"

#include <algorithm>
#include <charconv>

#include "platform/folders.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/own_files.h"
#include "platform/runtime.h"

namespace services {
namespace {

constexpr const char* kSubfolder = "screenShotsPlivex";

// The number a file name forms without its last four characters, or 0.
int numberOfName(const std::string& name) {
  if (name.size() <= 4) return 0;
  const char* first = name.data();
  const char* last = name.data() + name.size() - 4;
  // from_chars accepts no leading plus sign, so it is skipped here: "+7.png" counts as 7.
  if (*first == '+') ++first;
  int value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  // The whole stem must be a number that fits an int: "12.png" gives 12, while "12a.png" stops
  // early and "99999999999.png" overflows, so both give 0.
  return ec == std::errc{} && end == last ? value : 0;
}

std::filesystem::path baseOf(const std::string& path) {
  return path.empty() ? platform::folders::data() : std::filesystem::path(path);
}

}  // namespace

void ScreenShots::update() {
  if (platform::input::getKeyDown("k")) capture();
}

std::filesystem::path ScreenShots::folder() const {
  return baseOf(path) / kSubfolder;
}

// Gaps are not refilled: files 1 and 5 lead to 6, and an empty folder to 1. Errors land in `ec`
// instead of being thrown, and one while opening or advancing ends the scan with the largest
// number so far.
long long ScreenShots::nextNumber(const std::filesystem::path& folder) {
  long long largest = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    largest = std::max<long long>(largest, numberOfName(it->path().filename().string()));
  }
  return largest + 1;
}

std::optional<std::filesystem::path> ScreenShots::capture() {
  std::string why;
  const auto made = platform::ownFolder(baseOf(path), kSubfolder, why);
  if (!made) {
    platform::log::error("Cannot make the screenshot folder " + folder().string() + ": " + why);
    return std::nullopt;
  }
  const auto& target = *made;
  const long long number = nextNumber(target);
  const auto file = target / (std::to_string(number) + ".png");
  std::string error;
  if (!platform::Runtime::current().backend().screenshot(file, error)) {
    platform::log::error("Screenshot not written: " + error);
    return std::nullopt;
  }
  platform::log::info("Capture screenshot n." + std::to_string(number));
  return file;
}

void ScreenShots::install(platform::Runtime& runtime) {
  platform::Scene* scene = runtime.scene();
  // The lookup by name is what makes a repeated call do nothing, so it must match the name given
  // to the new root below.
  if (!scene || runtime.find("screenShots")) return;
  auto& object = scene->createRoot("screenShots");
  object.addComponent<ScreenShots>();
  runtime.keepAcrossScenes(object);
}

}  // namespace services
