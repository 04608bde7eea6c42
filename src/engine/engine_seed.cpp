#include "engine/engine_seed.h"

#include <atomic>

namespace engine {
namespace {

// Set once at start-up, read by start workers: plain atomics are enough.
std::atomic<bool> seeded{false};
std::atomic<uint64_t> seedValue{0};

}  // namespace

void setEngineSeed(std::optional<uint64_t> seed) {
  seedValue.store(seed.value_or(0), std::memory_order_relaxed);
  seeded.store(seed.has_value(), std::memory_order_release);
}

std::optional<uint64_t> engineSeed() {
  if (!seeded.load(std::memory_order_acquire)) return std::nullopt;
  return seedValue.load(std::memory_order_relaxed);
}

}  // namespace engine
