// Draws a Drawing as an SVG document: the sheet frame and axes, the host's
// entities in grey, the program's in their colours, one group per layer.
#pragma once

#include <cstdint>
#include <string>

#include "hostsim/Drawing.h"

namespace hostsim {

// RGB value (red + green * 256 + blue * 65536) of a colour number: 1..9 and
// 101..116; other numbers give 0 (black).
int32_t ColourToRgb(int32_t colour);

struct SvgOptions {
  int32_t pixels = 1200;  // size of the longer side of the drawing
  // false: the view fits what was drawn (the input, the output and the
  // indicated points); true: the whole sheet at the host's scale, the origin
  // and the area too.
  bool sheet = false;
};

// The SVG document, UTF-8. y points up in the drawing and down in SVG. A band
// above the drawing holds the legend.
std::string RenderSvg(const Drawing& drawing, const SvgOptions& options = {});

}  // namespace hostsim
