/*
 * Turns entities and diagnostics into the text that hostsim prints; entities are tallied by the
 * index of their shape's variant alternative, which also selects the name.
 */
#include "hostsim/Report.h"

#include "platform/Platform.h"

namespace hostsim {

std::string CountEntities(const Drawing& drawing, Role role) {
  // The names must stand in the order of Shape's alternatives, because index() picks them; the
  // assertion below catches a differing count but not a swapped order.
  static const char* const kNames[] = {"line",  "polyline",    "circle", "arc",
                                       "point", "mark",        "text",   "dimension",
                                       "solid", "round solid", "block"};
  static_assert(std::size(kNames) == std::variant_size_v<Shape>);
  size_t counts[std::size(kNames)] = {};
  for (const Entity& e : drawing.entities) {
    if (e.role == role) ++counts[e.shape.index()];
  }
  std::string text;
  for (size_t k = 0; k < std::size(kNames); ++k) {
    if (counts[k] == 0) continue;
    if (!text.empty()) text += ", ";
    text += std::to_string(counts[k]) + " " + kNames[k] + (counts[k] == 1 ? "" : "s");
  }
  return text.empty() ? "no entities" : text;
}

std::string FormatDiagnostic(const Diagnostic& d) {
  return d.source + ":" + std::to_string(d.lineNumber) + ": " + d.message + ": " +
         platform::ToUtf8(d.text);
}

}  // namespace hostsim
