// Sine and cosine with the x87's argument reduction, on x86 by the x87 itself.
// Built with -ffp-contract=off: the exact products below must not be fused.
#include "util/SinCos.h"

#include <cmath>
#include <limits>

namespace MyFunc::trig {

namespace {

// pi / 2 as the x87 reduces with it: pi to 66 bits, 0x3243F6A8885A308D3 * 2^-64,
// halved; split into a double of 53 bits and the last 13 bits.
constexpr double kHalfPiHigh = 0x3243F6A8885A3p-49;
constexpr double kHalfPiLow = 0x8D3p-65;
// 2 pi with pi rounded to 64 bits, as FLDPI and a doubling give it.
constexpr long double kTwoPi64 = 0xC.90FDAA22168C235p-1L;
// Where FSINCOS gives up and FPREM1 reduces first.
constexpr long double kX87Limit = 0x1p63L;

// a + b == s + e exactly.
void TwoSum(double a, double b, double& s, double& e) {
  s = a + b;
  const double bb = s - a;
  e = (a - (s - bb)) + (b - bb);
}

// a * b == p + e exactly (Dekker; no fused multiply-add needed).
void TwoProduct(double a, double b, double& p, double& e) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  p = a * b;
  const double ca = kSplit * a, cb = kSplit * b;
  const double ah = ca - (ca - a), al = a - ah;
  const double bh = cb - (cb - b), bl = b - bh;
  e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// hi + lo += x, exactly while the sum fits in two doubles.
void Accumulate(double& hi, double& lo, double x) {
  double s, e;
  TwoSum(hi, x, s, e);
  lo += e;
  hi = s + lo;
  lo = lo - (hi - s);
}

}  // namespace

void SinCosPortable(long double t, long double& s, long double& c) {
  if (!std::isfinite(t)) {
    s = c = std::numeric_limits<long double>::quiet_NaN();
    return;
  }
  if (std::fabs(t) >= kX87Limit) t = std::remainder(t, kTwoPi64);
  // t - n * pi66/2 exactly: every term is a multiple of 2^-65 or of t's last
  // bit, and the rest is small, so two doubles hold it. A pass may leave a
  // few multiples of pi/2 when n is too large for its quotient to be exact.
  double hi = static_cast<double>(t);
  double lo = static_cast<double>(t - hi);
  int quadrant = 0;
  for (int pass = 0; pass < 4; ++pass) {
    const double n = std::nearbyint(hi / kHalfPiHigh);
    if (n == 0) break;
    quadrant = (quadrant + static_cast<int>(std::fmod(n, 4.0))) & 3;
    double p1, e1, p2, e2;
    TwoProduct(n, kHalfPiHigh, p1, e1);
    TwoProduct(n, kHalfPiLow, p2, e2);
    double rh = hi - p1;  // exact: hi and p1 lie within a factor of 2
    double rl = 0;
    Accumulate(rh, rl, lo);
    Accumulate(rh, rl, -e1);
    Accumulate(rh, rl, -p2);
    Accumulate(rh, rl, -e2);
    hi = rh;
    lo = rl;
  }
  const long double r = static_cast<long double>(hi) + lo;
  const long double rest = (static_cast<long double>(hi) - r) + lo;
  const long double sr = std::sin(r), cr = std::cos(r);
  const long double s0 = sr + cr * rest, c0 = cr - sr * rest;
  switch (quadrant) {
    case 0:
      s = s0, c = c0;
      break;
    case 1:
      s = c0, c = -s0;
      break;
    case 2:
      s = -s0, c = -c0;
      break;
    default:
      s = -c0, c = s0;
      break;
  }
}

#ifdef K418_HAVE_X87
void SinCosX87(long double t, long double& s, long double& c) {
  // MinGW's sincosl, instruction for instruction: C2 (0x400) set means the
  // operand was 2^63 or more and is left unchanged.
  __asm__(
      "fsincos\n\t"
      "fnstsw %%ax\n\t"
      "testw $0x400, %%ax\n\t"
      "jz 2f\n\t"
      "fldpi\n\t"
      "fadd %%st(0), %%st\n\t"
      "fxch %%st(1)\n"
      "1:\n\t"
      "fprem1\n\t"
      "fnstsw %%ax\n\t"
      "testw $0x400, %%ax\n\t"
      "jnz 1b\n\t"
      "fstp %%st(1)\n\t"
      "fsincos\n"
      "2:"
      : "=t"(c), "=u"(s)
      : "0"(t)
      : "ax", "cc");
}
#endif

void SinCos(long double t, long double& s, long double& c) {
#ifdef K418_HAVE_X87
  SinCosX87(t, s, c);
#else
  SinCosPortable(t, s, c);
#endif
}

}  // namespace MyFunc::trig
