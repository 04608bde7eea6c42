// The host's uniform random number: a value in [0, 1] with both ends possible. Replaceable in tests.
#pragma once

#include <cstdint>
#include <functional>

namespace platform::random {

// Thread-safe.
double value();
// Tests replace the source; an empty function restores the seeded generator.
void setSource(std::function<double()> source);
void seed(uint64_t seed);

}  // namespace platform::random
