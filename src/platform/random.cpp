// Uniform [0, 1] with both ends reachable: an integer in 0..2^53 divided by 2^53.
#include "platform/random.h"

#include <mutex>
#include <random>

namespace platform::random {
namespace {

std::mutex mutex;
std::mt19937_64 generator{std::random_device{}()};
std::function<double()> custom;

}  // namespace

double value() {
  std::lock_guard lock(mutex);
  // The source runs with the mutex held, so it must not call value(), setSource() or seed()
  // itself.
  if (custom) return custom();
  // A double holds each integer up to 2^53 exactly, so a draw of 0 gives 0.0 and 2^53 gives 1.0.
  constexpr uint64_t kSteps = uint64_t{1} << 53;
  std::uniform_int_distribution<uint64_t> draw(0, kSteps);
  return static_cast<double>(draw(generator)) / static_cast<double>(kSteps);
}

void setSource(std::function<double()> source) {
  std::lock_guard lock(mutex);
  custom = std::move(source);
}

void seed(uint64_t s) {
  std::lock_guard lock(mutex);
  generator.seed(s);
}

}  // namespace platform::random
