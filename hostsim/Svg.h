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
  int32_t pixels = 1200;  // size of the longer side of the picture
};

// The SVG document, UTF-8. y points up in the drawing and down in SVG.
std::string RenderSvg(const Drawing& drawing, const SvgOptions& options = {});

}  // namespace hostsim
