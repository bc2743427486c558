// Sine and cosine for RotatePoint, the same digits on every build. Internal to
// util and its tests; not part of MyFunc's public interface.
#pragma once

namespace MyFunc::trig {

// Sine and cosine of t radians as the Windows build has always computed them:
// the x87 FSINCOS instruction, which reduces its argument with the processor's
// 66-bit pi; beyond 2^63 first the exact remainder by 2 pi (pi rounded to 64
// bits, as FLDPI loads it) with FPREM1, then FSINCOS. This is what MinGW's
// sincosl does. On x86 these are the instructions themselves; elsewhere the
// portable path below.
void SinCos(long double t, long double& s, long double& c);

// The same reduction in plain double arithmetic, then the C library's sine and
// cosine of the small rest (no further reduction there). Matches the x87 to
// about the last bit of a 64-bit long double, so the doubles RotatePoint
// stores agree but for rare last-bit roundings. Beyond 2^63 radians the
// remainder by 2 pi is exact only where long double has 64 bits or more.
void SinCosPortable(long double t, long double& s, long double& c);

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define K418_HAVE_X87 1
// FSINCOS (and FPREM1 beyond 2^63), as MinGW's sincosl.
void SinCosX87(long double t, long double& s, long double& c);
#endif

}  // namespace MyFunc::trig
