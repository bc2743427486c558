// Where a window opens: the stored position unless it would lie off every
// screen. One rule for every backend; the backend lists the monitors.
#pragma once

#include <cstdint>
#include <span>

namespace ui {

// A rectangle on the virtual screen; right and bottom are exclusive.
struct ScreenRect {
  int64_t left, top, right, bottom;
};

struct Monitor {
  ScreenRect bounds;    // the whole monitor
  ScreenRect workArea;  // without task bars and docks
  bool primary = false;
};

struct WindowPosition {
  int32_t left, top;
};

// The outer top-left corner for a window of the given outer size stored at
// (left, top). The stored position stays whenever the window's rectangle
// shares at least one pixel with any monitor. Otherwise the window goes into
// the work area of the nearest monitor (the primary one among equally near
// ones), as close to the stored position as fits, its top-left corner inside
// when it is larger than the work area. Without monitors the position stays.
// Computed in 64 bits: any int32 position and size is safe.
WindowPosition PlaceWindow(int32_t left, int32_t top, int32_t width, int32_t height,
                           std::span<const Monitor> monitors);

}  // namespace ui
