// Where the dialog opens: a stored position that touches a monitor stays;
// one off every screen moves into the nearest work area.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ui/Placement.h"

namespace ui {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t W = 257, H = 211;  // about the dialog's outer size

// One 1024 x 768 monitor with a task bar of 30 pixels at the bottom.
const std::vector<Monitor> kOne = {{{0, 0, 1024, 768}, {0, 0, 1024, 738}, true}};
// The primary 1920 x 1080 (task bar 40), a 1280 x 1024 monitor to its right
// and a 1280 x 1024 one to its left, 200 pixels lower.
const std::vector<Monitor> kThree = {
    {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
    {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}, false},
    {{-1280, 200, 0, 1224}, {-1280, 200, 0, 1224}, false},
};

TEST(PlaceWindow, KeepsPositionsOnAScreenMovesOthersIntoTheNearestWorkArea) {
  struct Case {
    const char* name;
    const std::vector<Monitor>* monitors;
    int32_t left, top, width, height;
    int32_t expectedLeft, expectedTop;
  };
  const std::vector<Monitor> none;
  const Case cases[] = {
      {"the usual position", &kOne, 120, 80, W, H, 120, 80},
      {"the default", &kOne, 50, 50, W, H, 50, 50},
      {"far right and below", &kOne, 5000, 5000, W, H, 1024 - W, 738 - H},
      {"far left and above", &kOne, -3000, -3000, W, H, 0, 0},
      {"int32 minimum", &kOne, kMin, kMin, W, H, 0, 0},
      {"int32 maximum", &kOne, kMax, kMax, W, H, 1024 - W, 738 - H},
      {"maximum left, minimum top", &kOne, kMax, kMin, W, H, 1024 - W, 0},
      {"only right of the screen", &kOne, 1500, 300, W, H, 1024 - W, 300},
      {"partly off to the left and above", &kOne, -200, -100, W, H, -200, -100},
      {"under the task bar", &kOne, 300, 700, W, H, 300, 700},
      {"one pixel on the screen", &kOne, 1023, 767, W, H, 1023, 767},
      {"one pixel on the left edge", &kOne, 1 - W, 0, W, H, 1 - W, 0},
      {"just beside the left edge", &kOne, -W, 0, W, H, 0, 0},
      {"just below the bottom edge", &kOne, 10, 768, W, H, 10, 738 - H},
      {"larger than the work area", &kOne, 3000, 3000, 2000, 1000, 0, 0},
      {"second monitor", &kThree, 2500, 500, W, H, 2500, 500},
      {"monitor left of the primary", &kThree, -1000, 900, W, H, -1000, 900},
      {"right of the second monitor", &kThree, 5000, 100, W, H, 3200 - W, 100},
      {"left of the left monitor", &kThree, -3000, 500, W, H, -1280, 500},
      {"in the gap above the left monitor", &kThree, -1000, -300, W, H, -1000, 200},
      {"below both, nearer the primary", &kThree, 1800, 2000, W, H, 1920 - W, 1040 - H},
      {"below the second monitor", &kThree, 2500, 1500, W, H, 2500, 1024 - H},
      {"int32 limits, three monitors", &kThree, kMax, kMax, W, H, 3200 - W, 1024 - H},
      {"no monitor known", &none, 5000, 5000, W, H, 5000, 5000},
  };
  for (const Case& c : cases) {
    const WindowPosition p = PlaceWindow(c.left, c.top, c.width, c.height, *c.monitors);
    EXPECT_EQ(p.left, c.expectedLeft) << c.name;
    EXPECT_EQ(p.top, c.expectedTop) << c.name;
  }
}

TEST(PlaceWindow, EquallyNearMonitorsPreferThePrimary) {
  // Two monitors side by side, the primary on the right; a window straight
  // below the seam is as near to both.
  const std::vector<Monitor> monitors = {
      {{-1000, 0, 0, 800}, {-1000, 0, 0, 800}, false},
      {{0, 0, 1000, 800}, {0, 0, 1000, 770}, true},
  };
  const WindowPosition p = PlaceWindow(-100, 5000, 200, 100, monitors);
  EXPECT_EQ(p.left, 0);
  EXPECT_EQ(p.top, 670);
}

}  // namespace
}  // namespace ui
