// Private: the degenerate-entity rules shared by the S_ commands and the A_
// adders, so that what is written and what is added are judged alike.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

namespace JwwGaibu::refuse {

constexpr double kTol = 1e-10;

// Two points coincide when both coordinate differences are below the tolerance.
inline bool Coincide(double xa, double ya, double xb, double yb) {
  return std::fabs(xa - xb) < kTol && std::fabs(ya - yb) < kTol;
}

// A vector or a single value counts as zero at or below the tolerance.
inline bool Zero(double v) {
  return std::fabs(v) <= kTol;
}
inline bool ZeroVector(double x, double y) {
  return Zero(x) && Zero(y);
}

// Nothing is left after removing U+3000, U+0020 and every character below U+0020.
inline bool BlankText(std::u16string_view m) {
  for (const char16_t c : m) {
    if (c > u' ' && c != u'\u3000') return false;
  }
  return true;
}

inline bool Triangle(double x1, double y1, double x2, double y2, double x3, double y3) {
  return Coincide(x1, y1, x2, y2) || Coincide(x2, y2, x3, y3) || Coincide(x3, y3, x1, y1);
}

// What a four-point solid becomes: the first coinciding pair decides.
enum class Quad { Keep, Drop, Tri134, Tri123, Tri124 };
inline Quad ReduceQuad(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
  if (Coincide(x1, y1, x2, y2)) return Quad::Tri134;
  if (Coincide(x3, y3, x1, y1)) return Quad::Drop;
  if (Coincide(x4, y4, x1, y1)) return Quad::Tri123;
  if (Coincide(x3, y3, x2, y2)) return Quad::Tri124;
  if (Coincide(x4, y4, x2, y2)) return Quad::Drop;
  if (Coincide(x4, y4, x3, y3)) return Quad::Tri123;
  return Quad::Keep;
}

// Whether a four-point solid writes nothing at all, after its reduction.
inline bool Quadrilateral(double x1, double y1, double x2, double y2, double x3, double y3,
                          double x4, double y4) {
  switch (ReduceQuad(x1, y1, x2, y2, x3, y3, x4, y4)) {
    case Quad::Keep:
      return false;
    case Quad::Drop:
      return true;
    case Quad::Tri134:
      return Triangle(x1, y1, x3, y3, x4, y4);
    case Quad::Tri123:
      return Triangle(x1, y1, x2, y2, x3, y3);
    case Quad::Tri124:
      return Triangle(x1, y1, x2, y2, x4, y4);
  }
  return false;
}

// "sc" accepts the codes 0, 5, 100 and -1; "se" only 0 and 100.
inline bool RoundSolid(double r, double h, int32_t cod, bool sc) {
  if (r <= kTol || Zero(h)) return true;
  return !(cod == 0 || cod == 100 || (sc && (cod == 5 || cod == -1)));
}

// No radius, no flatness, or an inner radius not inside the outer one.
inline bool RingSolid(double r, double h, double ri) {
  return r <= kTol || ri <= kTol || ri >= r - kTol || Zero(h);
}

}  // namespace JwwGaibu::refuse
