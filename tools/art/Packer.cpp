#include "Packer.h"

#include <algorithm>
#include <numeric>

namespace art {

namespace {

struct Skyline {
  struct Seg {
    int x, y, w;
  };
  int width, height;
  std::vector<Seg> segs;
  Skyline(int w, int h) : width(w), height(h), segs{{0, 0, w}} {}

  // Lowest y at which a w-wide box can sit starting at segment i, or -1.
  int fit(size_t i, int w) const {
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
  long area = 0;
  int maxW = 1, maxH = 1;
  for (auto& it : items) area += long(it.w + padding) * (it.h + padding), maxW = std::max(maxW, it.w), maxH = std::max(maxH, it.h);
  // candidate pages from small to large area; squarish first at equal area
  std::vector<std::pair<int, int>> sizes;
  for (int w = 32; w <= maxSize; w *= 2)
    for (int h = 32; h <= maxSize; h *= 2)
      if (long(w) * h >= area && w >= maxW + 2 * padding && h >= maxH + 2 * padding && h <= 2 * w && w <= 2 * h)
        sizes.push_back({w, h});
  std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
    long aa = long(a.first) * a.second, bb = long(b.first) * b.second;
    if (aa != bb) return aa < bb;
    return a.first > b.first;
  });
  for (auto [w, h] : sizes)
    if (tryPack(items, order, w, h, padding)) return {w, h, true};
  return {0, 0, false};
}

}  // namespace art
