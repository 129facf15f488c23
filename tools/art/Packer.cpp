/*
 * Two independent packers that write page positions into the caller's items. Both sort an index
 * list rather than the items, so item i stays the caller's picture i. Each trial starts from an
 * empty page model, places the pictures in that order and stops at the first one that does not
 * fit. The skyline trials walk a fixed list of page sizes until one succeeds, while the sheet
 * trials search widths and heights and then replay the winner. A failed trial leaves some items
 * overwritten, so positions mean something only when the result says ok.
 */
#include "Packer.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace art {

namespace {

// The segments run left to right without gaps and together cover 0..width; y is the first free row
// above each one. Space under a raised segment is given up for good.
struct Skyline {
  struct Seg {
    int x, y, w;
  };
  int width, height;
  std::vector<Seg> segs;
  Skyline(int w, int h) : width(w), height(h), segs{{0, 0, w}} {}

  // Lowest y at which a w-wide box can sit starting at segment i, or -1.
  int fit(size_t i, int w) const {
    // The box rests on the highest segment it spans: over segments {0,5,10} and {10,0,20}, a 15
    // wide box started at the first sits at y = 5.
    int x = segs[i].x;
    if (x + w > width) return -1;
    int y = 0, left = w;
    for (size_t j = i; left > 0; ++j) {
      if (j >= segs.size()) return -1;
      y = std::max(y, segs[j].y);
      left -= segs[j].w;
    }
    return y;
  }

  bool place(int w, int h, int& outX, int& outY) {
    int bestY = -1, bestX = 0;
    size_t bestI = 0;
    for (size_t i = 0; i < segs.size(); ++i) {
      int y = fit(i, w);
      if (y < 0 || y + h > height) continue;
      if (bestY < 0 || y < bestY || (y == bestY && segs[i].x < bestX)) bestY = y, bestX = segs[i].x, bestI = i;
    }
    if (bestY < 0) return false;
    // raise the skyline under the new box
    Seg added{bestX, bestY + h, w};
    // Segments left of the box stay, those wholly under it go, and one that sticks out keeps its
    // right part. A 10 x 5 box on {0,0,30} leaves {0,5,10} and {10,0,20}.
    std::vector<Seg> next(segs.begin(), segs.begin() + long(bestI));
    next.push_back(added);
    int end = bestX + w;
    for (size_t j = bestI; j < segs.size(); ++j) {
      int sEnd = segs[j].x + segs[j].w;
      if (sEnd <= end) continue;
      Seg s = segs[j];
      if (s.x < end) s.w = sEnd - end, s.x = end;
      next.push_back(s);
    }
    // merge equal neighbours
    segs.clear();
    for (auto& s : next) {
      if (!segs.empty() && segs.back().y == s.y) segs.back().w += s.w;
      else segs.push_back(s);
    }
    outX = bestX, outY = bestY;
    return true;
  }
};

// Each box carries one gutter on its left and top, and the skyline is one gutter smaller than the
// page, which leaves the right and bottom edges clear. With padding 2 on a 32 wide page, a 28 wide
// picture takes all 30 columns and lies at 2..30.
bool tryPack(std::vector<PackItem>& items, const std::vector<size_t>& order, int W, int H, int padding) {
  Skyline sky(W - padding, H - padding);
  for (size_t i : order) {
    int x, y;
    if (!sky.place(items[i].w + padding, items[i].h + padding, x, y)) return false;
    items[i].x = x + padding;
    items[i].y = y + padding;
  }
  return true;
}

}  // namespace

PackResult pack(std::vector<PackItem>& items, int padding, int maxSize) {
  std::vector<size_t> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (items[a].h != items[b].h) return items[a].h > items[b].h;
    return items[a].w > items[b].w;
  });
  // The summed area, gutters included, is a lower bound that rules out hopeless pages before any
  // trial.
  long area = 0;
  int maxW = 1, maxH = 1;
  for (auto& it : items)
    area += long(it.w + padding) * (it.h + padding), maxW = std::max(maxW, it.w), maxH = std::max(maxH, it.h);
  // candidate pages from small to large area; squarish first at equal area
  std::vector<std::pair<int, int>> sizes;
  for (int w = 32; w <= maxSize; w *= 2)
    for (int h = 32; h <= maxSize; h *= 2)
      if (long(w) * h >= area && w >= maxW + 2 * padding && h >= maxH + 2 * padding && h <= 2 * w && w <= 2 * h)
        sizes.push_back({w, h});
  // Sides differ by a factor of two at most, so an area has either one square page or a wide and a
  // tall one; the wide one is tried first, 64 x 32 before 32 x 64.
  std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
    long aa = long(a.first) * a.second, bb = long(b.first) * b.second;
    if (aa != bb) return aa < bb;
    return a.first > b.first;
  });
  for (auto [w, h] : sizes)
    if (tryPack(items, order, w, h, padding)) return {w, h, true};
  return {0, 0, false};
}

namespace {

struct Box {
  int x, y, w, h;
  bool contains(const Box& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
};

// The free space of one page as maximal (overlapping) empty rectangles.
class MaxRects {
 public:
  // The whole page starts as one free rectangle. The rectangles may overlap, so each placement has
  // to be cut out of all of them.
  MaxRects(int w, int h) : free_{{0, 0, w, h}} {}

  // Best short side fit over every free rectangle and both turns; false when nothing fits.
  bool place(int w, int h, bool allowRotation, Box& out, bool& rotated) {
    long bestShort = INT32_MAX, bestLong = INT32_MAX;
    bool found = false;
    for (const Box& f : free_) {
      for (int turn = 0; turn < (allowRotation && w != h ? 2 : 1); ++turn) {
        int iw = turn ? h : w, ih = turn ? w : h;
        if (iw > f.w || ih > f.h) continue;
        // The smaller leftover decides and the larger breaks ties. For 10 x 20 in a free 30 x 20
        // the upright leftovers are 20 and 0, the turned ones 10 and 10, so upright wins. On a
        // full tie the earlier candidate stays, upright before turned.
        long dw = f.w - iw, dh = f.h - ih;
        long s = std::min(dw, dh), l = std::max(dw, dh);
        if (s < bestShort || (s == bestShort && l < bestLong)) {
          bestShort = s, bestLong = l, found = true;
          out = {f.x, f.y, iw, ih};
          rotated = turn == 1;
        }
      }
    }
    if (found) occupy(out);
    return found;
  }

 private:
  void occupy(const Box& u) {
    std::vector<Box> next;
    next.reserve(free_.size() + 4);
    for (const Box& f : free_) {
      // Merely touching edges is no overlap, so such a rectangle is kept whole.
      if (u.x >= f.x + f.w || u.x + u.w <= f.x || u.y >= f.y + f.h || u.y + u.h <= f.y) {
        next.push_back(f);
        continue;
      }
      // Up to four full-length strips remain around the box. A 30 x 20 box in the corner of a free
      // 100 x 50 leaves {30,0,70,50} and {0,20,100,30}, which share a corner.
      if (u.x > f.x) next.push_back({f.x, f.y, u.x - f.x, f.h});
      if (u.x + u.w < f.x + f.w) next.push_back({u.x + u.w, f.y, f.x + f.w - u.x - u.w, f.h});
      if (u.y > f.y) next.push_back({f.x, f.y, f.w, u.y - f.y});
      if (u.y + u.h < f.y + f.h) next.push_back({f.x, u.y + u.h, f.w, f.y + f.h - u.y - u.h});
    }
    // drop rectangles that lie inside another (keep the first of equal ones)
    free_.clear();
    // Without the j < i test two equal rectangles would each count as inside the other, and both
    // would be lost.
    for (size_t i = 0; i < next.size(); ++i) {
      bool inside = false;
      for (size_t j = 0; j < next.size() && !inside; ++j)
        if (i != j && next[j].contains(next[i]) && (!next[i].contains(next[j]) || j < i)) inside = true;
      if (!inside) free_.push_back(next[i]);
    }
  }

  std::vector<Box> free_;
};

bool tryMaxRects(std::vector<PackItem>& items, const std::vector<size_t>& order, int W, int H, int padding,
                 bool allowRotation) {
  // Each picture takes its size plus the gutter on its right and bottom; the page grows by one
  // gutter so pictures may touch its right and bottom edges.
  MaxRects page(W + padding, H + padding);
  for (size_t i : order) {
    Box b{0, 0, 0, 0};
    bool turned = false;
    if (!page.place(items[i].w + padding, items[i].h + padding, allowRotation, b, turned)) return false;
    items[i].x = b.x, items[i].y = b.y, items[i].rotated = turned;
  }
  return true;
}

}  // namespace

PackResult packSheet(std::vector<PackItem>& items, int padding, int maxSide, bool allowRotation) {
  constexpr int kStep = 8;
  // Rounds up to a multiple of 8: 17 gives 24, 16 stays 16.
  auto up = [](long v) { return int((v + kStep - 1) / kStep * kStep); };
  long area = 0;
  int minW = kStep, minH = kStep;
  for (auto& it : items) {
    area += long(it.w) * it.h;
    // A picture that may turn only forces its shorter side on each page dimension; the trial
    // itself finds out whether the longer side fits.
    int needW = allowRotation ? std::min(it.w, it.h) : it.w, needH = allowRotation ? std::min(it.w, it.h) : it.h;
    minW = std::max(minW, needW), minH = std::max(minH, needH);
  }
  // Two orders (longest side first, largest first); the better page wins.
  std::vector<std::vector<size_t>> orders(2, std::vector<size_t>(items.size()));
  for (auto& o : orders) std::iota(o.begin(), o.end(), 0);
  auto longSide = [&](size_t i) { return std::max(items[i].w, items[i].h); };
  auto shortSide = [&](size_t i) { return std::min(items[i].w, items[i].h); };
  std::stable_sort(orders[0].begin(), orders[0].end(), [&](size_t a, size_t b) {
    if (longSide(a) != longSide(b)) return longSide(a) > longSide(b);
    return shortSide(a) > shortSide(b);
  });
  std::stable_sort(orders[1].begin(), orders[1].end(),
                   [&](size_t a, size_t b) { return long(items[a].w) * items[a].h > long(items[b].w) * items[b].h; });

  long bestArea = -1;
  int bestW = 0, bestH = 0, bestOrder = 0;
  for (int W = up(minW); W <= maxSide; W += kStep) {
    // No height below lo can work for this width. With an area of 10000 and W = 128, the division
    // gives 79 and rounding makes it 80.
    int lo = std::max(up(minH), up((area + W - 1) / W));
    if (lo > maxSide) continue;
    for (int o = 0; o < 2; ++o) {
      // Even the lowest possible page would be larger than the best one. Equal area goes on, since
      // it may still win on shape.
      if (bestArea >= 0 && long(W) * lo > bestArea) break;
      // smallest height that takes everything (binary search; the fit is nearly monotonic in H)
      int hi = maxSide;
      if (!tryMaxRects(items, orders[size_t(o)], W, hi, padding, allowRotation)) continue;
      while (lo < hi) {
        // Halves the range in whole steps: lo = 80 and hi = 112 try 96. Division rounds down, so
        // mid stays below hi and the loop ends; hi is always a height that did pack.
        int mid = lo + (hi - lo) / kStep / 2 * kStep;
        if (tryMaxRects(items, orders[size_t(o)], W, mid, padding, allowRotation)) hi = mid;
        else lo = mid + kStep;
      }
      long a = long(W) * hi;
      // at equal area the squarer page, then the wider one (a lone wide picture stays upright)
      bool better = bestArea < 0 || a < bestArea ||
                    (a == bestArea && (std::max(W, hi) < std::max(bestW, bestH) ||
                                       (std::max(W, hi) == std::max(bestW, bestH) && W > bestW)));
      if (better) bestArea = a, bestW = W, bestH = hi, bestOrder = o;
    }
  }
  if (bestArea < 0) return {0, 0, false};
  // Later trials have overwritten the items, so the winner is packed again. The same order and
  // size give the same layout, hence the result needs no check.
  tryMaxRects(items, orders[size_t(bestOrder)], bestW, bestH, padding, allowRotation);
  return {bestW, bestH, true};
}

}  // namespace art
