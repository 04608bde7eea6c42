// Damage between two quad lists: unmatched quads and a check that the rest kept its order.
#include "platform/sdl/screen_damage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

namespace platform::sdl {
namespace {

uint64_t mix(uint64_t h, uint64_t value) {
  h ^= value + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

struct QuadHash {
  size_t operator()(const DrawnQuad* q) const {
    uint64_t h = mix(q->texture, q->pixelsVersion);
    for (const QuadVertex& c : q->corners)
      for (float f : {c.x, c.y, c.u, c.v, c.r, c.g, c.b, c.a}) h = mix(h, std::bit_cast<uint32_t>(f + 0.0f));
    return static_cast<size_t>(h);
  }
};
// Compares the quads, not the pointers, so that a quad of one frame finds its equal in the other
// frame's list.
struct QuadEqual {
  bool operator()(const DrawnQuad* a, const DrawnQuad* b) const { return *a == *b; }
};
using QuadCounts = std::unordered_map<const DrawnQuad*, int, QuadHash, QuadEqual>;

// The keys point into `quads`, which has to outlive the counts unchanged. Duplicates share one key
// with a higher count.
QuadCounts countsOf(const std::vector<DrawnQuad>& quads) {
  QuadCounts counts;
  counts.reserve(quads.size());
  for (const DrawnQuad& q : quads) ++counts[&q];
  return counts;
}

// Walks `quads` taking each from `others`' counts: those found are kept in order, the rest
// changed.
void split(const std::vector<DrawnQuad>& quads, QuadCounts others, std::vector<const DrawnQuad*>& kept,
           std::vector<PixelRect>& changed) {
  // `others` is a copy that gets used up, so duplicates pair off one by one: three equal quads
  // against two keep two and report one as changed.
  for (const DrawnQuad& q : quads) {
    auto it = others.find(&q);
    if (it != others.end() && it->second > 0) {
      --it->second;
      kept.push_back(&q);
    } else {
      changed.push_back(q.bounds());
    }
  }
}

bool samePointee(const DrawnQuad* a, const DrawnQuad* b) { return *a == *b; }

// Lists longer than this (in pairs compared) are drawn whole when their order changes.
constexpr size_t kLongestOrderCheck = 250'000;

// The boxes of quads outside the longest common subsequence of two lists.
void addReordered(const std::vector<const DrawnQuad*>& a, const std::vector<const DrawnQuad*>& b,
                  std::vector<PixelRect>& changed) {
  const size_t n = a.size(), m = b.size();
  // lengths[i][j]: the longest common subsequence of a[i..] and b[j..].
  std::vector<uint32_t> lengths((n + 1) * (m + 1), 0);
  auto at = [&](size_t i, size_t j) -> uint32_t& { return lengths[i * (m + 1) + j]; };
  // Filled from the ends, as each cell needs those after it. For A B C against B C A the common
  // run is B C, so the walk below reports A twice, at its place in each list.
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      at(i, j) = samePointee(a[i], b[j]) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
  size_t i = 0, j = 0;
  while (i < n && j < m) {
    if (samePointee(a[i], b[j])) {
      ++i, ++j;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      changed.push_back(a[i++]->bounds());
    } else {
      changed.push_back(b[j++]->bounds());
    }
  }
  for (; i < n; ++i) changed.push_back(a[i]->bounds());
  for (; j < m; ++j) changed.push_back(b[j]->bounds());
}

// Until none overlap.
void mergeOverlapping(std::vector<PixelRect>& rects) {
  // A union can reach a rectangle that was already passed, so passes repeat until one merges
  // nothing.
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size();) {
        if (!rects[i].overlaps(rects[j])) {
          ++j;
          continue;
        }
        rects[i] = rects[i].united(rects[j]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
        again = true;
      }
  }
}

}  // namespace

PixelRect PixelRect::united(const PixelRect& o) const {
  // An empty rectangle still has coordinates, and they would stretch the union if it were not left
  // out.
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::clippedTo(const PixelRect& o) const {
  // Rectangles that do not meet give x1 <= x0 or y1 <= y0, which empty() reports.
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect DrawnQuad::bounds() const {
  float lx = corners[0].x, ly = corners[0].y, hx = lx, hy = ly;
  for (const QuadVertex& c : corners) {
    lx = std::min(lx, c.x), ly = std::min(ly, c.y);
    hx = std::max(hx, c.x), hy = std::max(hy, c.y);
  }
  // Rounded outwards before the spare pixel is added: x from 10.2 to 20.5 gives 9 to 22.
  return {static_cast<int>(std::floor(lx)) - 1, static_cast<int>(std::floor(ly)) - 1,
          static_cast<int>(std::ceil(hx)) + 1, static_cast<int>(std::ceil(hy)) + 1};
}

std::vector<PixelRect> mergeRects(std::vector<PixelRect> rects, size_t maxRects) {
  std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
  mergeOverlapping(rects);
  // At least one rectangle has to be allowed, since a single one has no partner to merge with.
  while (rects.size() > std::max<size_t>(1, maxRects)) {
    size_t bi = 0, bj = 1;
    long long best = -1;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        // The pixels the union adds: two 10 by 10 squares with a gap of 10 between them give 300 -
        // 100 - 100 = 100. The rectangles do not overlap here, so this is never negative and -1
        // can mean none yet.
        const long long added = rects[i].united(rects[j]).area() - rects[i].area() - rects[j].area();
        if (best < 0 || added < best) best = added, bi = i, bj = j;
      }
    rects[bi] = rects[bi].united(rects[bj]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    // The wider rectangle may now overlap others.
    mergeOverlapping(rects);
  }
  return rects;
}

Damage damageBetween(const std::vector<DrawnQuad>& drawn, const std::vector<DrawnQuad>& next, PixelRect screen,
                     const DamageOptions& options) {
  Damage damage;
  std::vector<const DrawnQuad*> keptDrawn, keptNext;
  std::vector<PixelRect> changed;
  // This call collects the places that quads have left, the next one those they now take; a moved
  // quad adds both.
  split(drawn, countsOf(next), keptDrawn, changed);
  split(next, countsOf(drawn), keptNext, changed);
  // A quad that moved past others in the drawing order changes what covers what, but only
  // inside its own box: keep the longest run in common, the rest counts as changed.
  if (!std::equal(keptDrawn.begin(), keptDrawn.end(), keptNext.begin(), keptNext.end(), samePointee)) {
    // Both kept lists have the same length, so up to 500 quads each are still compared.
    if (keptDrawn.size() * keptNext.size() > kLongestOrderCheck) {
      damage.everything = true;
      return damage;
    }
    addReordered(keptDrawn, keptNext, changed);
  }
  // Clipped before merging, so that parts off the screen neither join rectangles nor count towards
  // the area.
  for (PixelRect& r : changed) r = r.clippedTo(screen);
  damage.rects = mergeRects(std::move(changed), options.maxRects);
  long long area = 0;
  for (const PixelRect& r : damage.rects) area += r.area();
  // The rectangles are disjoint, so the sum counts no pixel twice. At a share of 0.6, a screen of
  // 1000 by 1000 is drawn whole above 600,000 pixels.
  if (static_cast<double>(area) > options.wholeShare * static_cast<double>(screen.area())) {
    damage.everything = true;
    damage.rects.clear();
  }
  return damage;
}

}  // namespace platform::sdl
