// Helpers shared by the reader tests.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TJGdataPeer.h"
#include "jwwgaibu/JwwGaibu.h"

namespace JwwGaibu::readertest {

using Peer = TJGdataPeer;

// Skips file access and decoding. Working state carries over from line to line and from call to
// call on the same object, so the order matters.
inline void ReadLines(TJGdata& g, std::initializer_list<std::u16string_view> lines) {
  for (const std::u16string_view line : lines) Peer::ReadTempLine(g, line);
}

// The entity index as (kind, position) pairs.
inline std::vector<std::pair<int32_t, int32_t>> IndexOf(const TJGdata& g) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (int32_t i = 0; i < g.EntN; ++i) out.emplace_back(g.EntNo[i].yn, g.EntNo[i].no);
  return out;
}

// Expected lists in the tests depend on this order: {0, 2, 3, 10, 1, 3, 2} means Col 10 and Attr
// 2.
inline std::vector<int32_t> Attr(const TJwwEntAttr& a) {
  return {a.IPNo, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr};
}

}  // namespace JwwGaibu::readertest
