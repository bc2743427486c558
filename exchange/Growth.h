// Private: the block rule of the growable arrays and the append procedure
// that the reader and the adders share.
#pragma once

#include <cstdint>
#include <string>

#include "jwwgaibu/JwwGaibu.h"

namespace JwwGaibu {

// Gives the array the length that appending to `count` elements needs by
// the block rule: count + 1000 when count % 1000 == 0. When it cannot grow,
// std::bad_alloc leaves it as it was.
template <class Array>
void GrowFor(Array& array, int32_t count) {
  const int32_t n = count + 1;
  if (n % 1000 == 1) array.resize(static_cast<size_t>(n) + 999);
}

// Appends one element by the block rule: the count grows by one and the
// array's length becomes count + 999 whenever count % 1000 == 1. When the
// array cannot grow, std::bad_alloc leaves the count as it was.
template <class Array>
auto& GrowAppend(Array& array, int32_t& count) {
  GrowFor(array, count);
  ++count;
  return array[static_cast<size_t>(count) - 1];
}

template <class Array>
auto& TJGdata::AppendEntity(int32_t kind, Array& array, int32_t& count) {
  // Both arrays grow before either count changes: a failure leaves the index,
  // the entities and their lengths as they were.
  const size_t indexLength = EntNo.size();
  GrowFor(EntNo, EntN);
  try {
    GrowFor(array, count);
  } catch (...) {
    EntNo.resize(indexLength);
    throw;
  }
  AddEntNo(kind, count);
  auto& e = GrowAppend(array, count);
  e = {};
  GetWorkAttr(e.att);
  return e;
}

// The text a dimension shows for its measured length: the distance rounded to
// a multiple of 1e-10 in extended precision.
std::u16string MeasuredLengthText(double x1, double y1, double x2, double y2);

}  // namespace JwwGaibu
