// Test helper: the elements of one tag in an SVG text, with their attributes.
#pragma once

#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace hostsim_test {

using Element = std::map<std::string, std::string>;

inline std::vector<Element> Elements(const std::string& svg, const std::string& tag) {
  std::vector<Element> found;
  // The character after the name must be a space, a slash or '>', so "line" does not also find
  // "<linearGradient".
  const std::regex start("<" + tag + "[ />]");
  const std::regex attribute("([a-zA-Z0-9:-]+)=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), start); it != std::sregex_iterator();
       ++it) {
    const size_t begin = it->position();
    // Cut before the first '>', so attributes of nested elements stay out; a '>' within a value
    // must be escaped.
    const std::string head = svg.substr(begin, svg.find('>', begin) - begin);
    Element e;
    for (auto a = std::sregex_iterator(head.begin(), head.end(), attribute);
         a != std::sregex_iterator(); ++a) {
      e[(*a)[1]] = (*a)[2];
    }
    found.push_back(e);
  }
  return found;
}

// The document without its legend: the drawing's own elements.
inline std::string WithoutLegend(const std::string& svg) {
  const size_t legend = svg.find("<g id=\"legend\"");
  if (legend == std::string::npos) return svg;
  // The first "</g>" ends the cut, so the legend must hold no nested group; 4 is that tag's
  // length.
  return svg.substr(0, legend) + svg.substr(svg.find("</g>", legend) + 4);
}

inline double Number(const Element& e, const std::string& name) {
  auto it = e.find(name);
  // NaN equals nothing, so a missing attribute fails a test's comparison instead of passing as 0.
  return it == e.end() ? std::nan("") : std::stod(it->second);
}

}  // namespace hostsim_test
