// Uniform access to the model for commands: the attributes of any index
// entry, the polylines grouped by curve number, the layer names as the user
// sees them and the scale of sheet sizes. Nothing here is on the read, echo
// or write paths.
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"

namespace JwwGaibu {

namespace {

// Groups the lines of positive curve number by curve number, in the order
// of each number's first line, in one pass over the lines and one over the
// curve lines. A number met again after another one (a model whose CrvNo a
// command changed) is looked up in a map, built only then.
template <class Line, class Array>
PolylineList<Line> GroupPolylines(Array& lines, int32_t count) try {
  using Entry = typename PolylineList<Line>::Entry;
  const size_t n = ClampCount(count, lines.size());
  std::vector<Entry> entries;
  std::vector<int32_t> positions;  // the curve lines in EntLine's order
  std::vector<int32_t> group;      // each one's entry
  std::unordered_map<int32_t, int32_t> byCurve;
  bool mapped = false, ordered = true;
  int32_t last = 0, largest = 0, lastGroup = -1;
  for (size_t i = 0; i < n; ++i) {
    const int32_t crv = lines[i].CrvNo;
    if (crv <= 0) continue;
    int32_t g;
    if (crv == last) {
      g = lastGroup;
    } else if (crv > largest) {  // a number not met before
      g = static_cast<int32_t>(entries.size());
      entries.push_back(Entry{crv, 0, 0});
      if (mapped) byCurve.emplace(crv, g);
      largest = crv;
    } else {
      if (!mapped) {
        for (size_t k = 0; k < entries.size(); ++k) {
          byCurve.emplace(entries[k].crv, static_cast<int32_t>(k));
        }
        mapped = true;
      }
      const auto [it, added] = byCurve.emplace(crv, static_cast<int32_t>(entries.size()));
      if (added) entries.push_back(Entry{crv, 0, 0});
      g = it->second;
    }
    if (g < lastGroup) ordered = false;
    last = crv;
    lastGroup = g;
    ++entries[static_cast<size_t>(g)].count;
    positions.push_back(static_cast<int32_t>(i));
    group.push_back(g);
  }
  size_t first = 0;
  for (Entry& e : entries) {
    e.first = first;
    first += e.count;
  }
  if (!ordered) {  // the lines of some number stand apart: gather them
    std::vector<int32_t> gathered(positions.size());
    std::vector<size_t> next(entries.size());
    for (size_t k = 0; k < entries.size(); ++k) next[k] = entries[k].first;
    for (size_t k = 0; k < positions.size(); ++k) {
      gathered[next[static_cast<size_t>(group[k])]++] = positions[k];
    }
    positions.swap(gathered);
  }
  return PolylineList<Line>(&lines, std::move(positions), std::move(entries), true);
} catch (const std::bad_alloc&) {
  return PolylineList<Line>(&lines, {}, {}, false);
}

// A name without the blanks the tokeniser left before and after it.
std::u16string Label(std::u16string_view name) {
  const size_t first = name.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return std::u16string();
  return std::u16string(name.substr(first, name.find_last_not_of(u' ') - first + 1));
}

bool ValidLayer(int32_t v) {
  return v >= 0 && v <= 15;
}

}  // namespace

TJwwEntAttr* TJGdata::Attr(const TJwwEntNo& e) {
  TJwwEntAttr* att = nullptr;
  Visit(e, [&att](auto& r) { att = &r.att; });
  return att;
}

const TJwwEntAttr* TJGdata::Attr(const TJwwEntNo& e) const {
  const TJwwEntAttr* att = nullptr;
  Visit(e, [&att](const auto& r) { att = &r.att; });
  return att;
}

PolylineList<TJwwEntLine> TJGdata::Polylines() {
  return GroupPolylines<TJwwEntLine>(EntLine, EntLineN);
}

PolylineList<const TJwwEntLine> TJGdata::Polylines() const {
  return GroupPolylines<const TJwwEntLine>(EntLine, EntLineN);
}

std::u16string TJGdata::LayerGroupLabel(int32_t lg) const {
  if (!ValidLayer(lg) || static_cast<size_t>(lg) >= LGrpName.size()) return std::u16string();
  return Label(LGrpName[static_cast<size_t>(lg)]);
}

std::u16string TJGdata::LayerLabel(int32_t lg, int32_t ly) const {
  const size_t at = static_cast<size_t>(lg) * 16 + static_cast<size_t>(ly);
  if (!ValidLayer(lg) || !ValidLayer(ly) || at >= LayName.size()) return std::u16string();
  return Label(LayName[at]);
}

double TJGdata::SheetScale(int32_t lg) const {
  if (Zusun || !ValidLayer(lg)) return 1;
  return LGrpScale[static_cast<size_t>(lg)];
}

}  // namespace JwwGaibu
