// Grouping quads by texture without changing what covers what.
#include "platform/sdl/quad_batches.h"

#include <algorithm>

namespace platform::sdl {
namespace {

// Groups quads into draw calls by texture while quads that overlap keep their order. batchQuads
// boxes every quad, puts each in a group in list order, then writes the groups out as runs of
// indices. A box can be larger than a turned quad, which may cost an extra call but misses no real
// overlap.
struct Box {
  float x0, y0, x1, y1;
  // Sharing an edge is no overlap: no pixel centre lies inside both.
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  void add(const Box& o) {
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
  }
};

Box boxOf(const DrawnQuad& q) {
  Box b{q.corners[0].x, q.corners[0].y, q.corners[0].x, q.corners[0].y};
  for (const QuadVertex& c : q.corners) b.add({c.x, c.y, c.x, c.y});
  return b;
}

struct Group {
  uint32_t texture;
  Box bounds;
  std::vector<uint32_t> members;
};

// The bounds hold every member's box, so a miss there settles it; a hit may still fall in a gap
// between members.
bool overlapsAny(const Group& g, const Box& box, const std::vector<Box>& boxes) {
  if (!g.bounds.overlaps(box)) return false;
  return std::any_of(g.members.begin(), g.members.end(), [&](uint32_t i) { return boxes[i].overlaps(box); });
}

}  // namespace

QuadBatches batchQuads(std::span<const DrawnQuad> quads) {
  std::vector<Box> boxes;
  boxes.reserve(quads.size());
  for (const DrawnQuad& q : quads) boxes.push_back(boxOf(q));
  std::vector<Group> groups;
  for (uint32_t i = 0; i < quads.size(); ++i) {
    Group* target = nullptr;
    for (size_t k = groups.size(); k-- > 0;) {
      // Texture is tested before overlap: a quad may cover members of its own group, as it is
      // drawn after them.
      if (groups[k].texture == quads[i].texture) {
        target = &groups[k];
        break;
      }
      if (overlapsAny(groups[k], boxes[i], boxes)) break;
    }
    if (!target) target = &groups.emplace_back(Group{quads[i].texture, boxes[i], {}});
    target->bounds.add(boxes[i]);
    target->members.push_back(i);
  }
  QuadBatches out;
  out.order.reserve(quads.size());
  for (const Group& g : groups) {
    out.batches.push_back({g.texture, static_cast<uint32_t>(out.order.size()), static_cast<uint32_t>(g.members.size())});
    out.order.insert(out.order.end(), g.members.begin(), g.members.end());
  }
  return out;
}

}  // namespace platform::sdl
