// The draw calls of a quad list: each call draws quads of one texture. A quad joins the last
// call of its texture when no quad of the calls after that one overlaps it, so that buttons and
// their labels draw in one call per texture, not one per change of texture; quads that do not
// overlap give the same pixels in either order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/sdl/screen_damage.h"

namespace platform::sdl {

struct QuadBatch {
  uint32_t texture = 0;
  uint32_t first = 0, count = 0;  // a run of `QuadBatches::order`
};

struct QuadBatches {
  std::vector<QuadBatch> batches;
  std::vector<uint32_t> order;  // quad indices in the order they are drawn
};

QuadBatches batchQuads(std::span<const DrawnQuad> quads);

}  // namespace platform::sdl
