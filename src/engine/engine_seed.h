// The seed of the computer's varied play for this process. When one is set (the game's --seed),
// every engine start hands it to the library ("Seed" option), so the same moves from the player
// bring the same replies; without one the library varies its play at random.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

void setEngineSeed(std::optional<uint64_t> seed);
std::optional<uint64_t> engineSeed();

}  // namespace engine
