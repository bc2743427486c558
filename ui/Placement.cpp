// The rule that keeps a window reachable.
#include "ui/Placement.h"

#include <algorithm>

namespace ui {

namespace {

bool Overlaps(const ScreenRect& a, const ScreenRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Squared gap between two rectangles that do not overlap, as a double: the
// gaps reach 2^33, their squares do not fit in 64 bits.
double GapSquared(const ScreenRect& a, const ScreenRect& b) {
  const int64_t dx = std::max<int64_t>({0, b.left - a.right, a.left - b.right});
  const int64_t dy = std::max<int64_t>({0, b.top - a.bottom, a.top - b.bottom});
  return static_cast<double>(dx) * static_cast<double>(dx) +
         static_cast<double>(dy) * static_cast<double>(dy);
}

// The start of a span of `size` inside [low, high), as near `start` as fits.
int64_t Inside(int64_t start, int64_t size, int64_t low, int64_t high) {
  return std::max(low, std::min(start, high - size));
}

}  // namespace

WindowPosition PlaceWindow(int32_t left, int32_t top, int32_t width, int32_t height,
                           std::span<const Monitor> monitors) {
  const int64_t w = std::max<int64_t>(width, 1), h = std::max<int64_t>(height, 1);
  const ScreenRect window{left, top, int64_t{left} + w, int64_t{top} + h};
  const Monitor* nearest = nullptr;
  double nearestGap = 0;
  for (const Monitor& m : monitors) {
    if (Overlaps(window, m.bounds)) return {left, top};
    const double gap = GapSquared(window, m.bounds);
    if (nearest == nullptr || gap < nearestGap ||
        (gap == nearestGap && m.primary && !nearest->primary)) {
      nearest = &m;
      nearestGap = gap;
    }
  }
  if (nearest == nullptr) return {left, top};
  const ScreenRect& area = nearest->workArea;
  return {static_cast<int32_t>(Inside(left, w, area.left, area.right)),
          static_cast<int32_t>(Inside(top, h, area.top, area.bottom))};
}

}  // namespace ui
