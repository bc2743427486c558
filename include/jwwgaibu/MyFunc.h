// MyFunc: number and text conversion, text slicing, files, plane geometry,
// the Escape key and colour packing. Free functions without state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace MyFunc {

// Whole text must be an integer: blanks, one sign, decimal digits or a hex
// number after "$", "x", "X", "0x" or "0X". Anything else, or out of range, gives 0.
int32_t TextToInt(std::u16string_view text);
// Shortest decimal form.
std::u16string IntToText(int32_t value);
// Whole text must be a decimal number (blanks, sign, digits, ".", exponent);
// correctly rounded. Anything else, or too large, gives 0. Locale-independent.
double TextToFloat(std::u16string_view text);
// 15 significant digits, round half up, fixed form for 1E-4 <= |x| < 1E15,
// else scientific ("1.5E17", "1E-5"); "NAN", "INF", "-INF".
std::u16string FloatToText(double value);

// Reads the common number form at p: "-"? digits ("." digits?)? or "-"? "."
// digits, at most 19 digits and 22 decimals, the digits below 2^53. Advances
// p past it; the value is what TextToFloat gives for that text alone. False
// (p unchanged) when no such number starts at p. What follows is the caller's
// to check: "1e3" gives 1 with p at the "e".
bool ScanPlainDecimal(const char16_t*& p, const char16_t* end, double& value);

// Appending forms of IntToText and FloatToText for building command lines.
void AppendIntText(std::u16string& out, int32_t value);
void AppendFloatText(std::u16string& out, double value);
// FloatToText's text (ASCII) written in place: out has room for
// kFloatTextMax units. Returns the units written.
inline constexpr size_t kFloatTextMax = 32;
size_t WriteFloatText(char16_t* out, double value);
size_t WriteFloatText(char* out, double value);

// Text functions; positions are 0-based and count UTF-16 code units.
// Number of code units (a character outside the BMP counts 2).
int32_t TextLength(std::u16string_view text);
// The one code unit at `index`, which must lie inside the text.
std::u16string TextCharAt(std::u16string_view text, int32_t index);
// Position of the first `pattern` in `text`; -1 when absent or either is empty.
int32_t TextPos(std::u16string_view pattern, std::u16string_view text);
// From `index` (below 0: 0) to the end; empty beyond the end.
std::u16string TextFrom(std::u16string_view text, int32_t index);
// At most `count` units from `index` (below 0: 0); empty for count <= 0.
std::u16string TextMid(std::u16string_view text, int32_t index, int32_t count);
// Removes U+3000, U+0020 and U+0000..U+001F everywhere in the text.
std::u16string TextStripSpaces(std::u16string_view text);
// True when " " <= text <= "~" or U+FF61 <= text <= U+FF9F (text compared as a whole).
bool IsHalfWidthChar(std::u16string_view text);
// 1 for a high surrogate, 2 for a low surrogate, else 0 (first unit; text not empty).
int32_t SurrogateKind(std::u16string_view text);

// UTF-8 of a text, for stderr, files or other libraries; an unpaired
// surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// A text from UTF-8; each ill-formed sequence becomes one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// A regular file (links followed) exists under the path; false for empty paths.
bool FileExistsSafe(const std::u16string& path);
// Deletes the file; false on any failure, never throws.
bool DeleteFileSafe(const std::u16string& path);

// Turns (x, y) about (cx, cy) by angle degrees (counter-clockwise) into
// (rx, ry), in extended precision, with the same digits on every build.
void RotatePoint(double& rx, double& ry, double x, double y, double cx, double cy, double angle);
// Distance between two points, in extended precision.
double PointDistance(double x1, double y1, double x2, double y2);
// The Escape key is held down right now.
bool IsEscapePressed();
// r + g * 256 + b * 65536 in 32-bit arithmetic.
int32_t MakeRGB(int32_t r, int32_t g, int32_t b);

}  // namespace MyFunc
