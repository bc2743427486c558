// Text slicing and character tests on UTF-16 code units.
#include <string>

#include "jwwgaibu/MyFunc.h"

namespace MyFunc {

int32_t TextLength(std::u16string_view text) {
  return static_cast<int32_t>(text.size());
}

std::u16string TextCharAt(std::u16string_view text, int32_t index) {
  // Callers keep the index in range; an index outside gives the empty text
  // rather than reading outside the text.
  if (index < 0 || static_cast<size_t>(index) >= text.size()) return std::u16string();
  return std::u16string(1, text[static_cast<size_t>(index)]);
}

int32_t TextPos(std::u16string_view pattern, std::u16string_view text) {
  if (pattern.empty() || text.empty()) return -1;
  const size_t pos = text.find(pattern);
  return pos == std::u16string_view::npos ? -1 : static_cast<int32_t>(pos);
}

std::u16string TextFrom(std::u16string_view text, int32_t index) {
  const size_t start = index < 0 ? 0 : static_cast<size_t>(index);
  if (start >= text.size()) return std::u16string();
  return std::u16string(text.substr(start));
}

std::u16string TextMid(std::u16string_view text, int32_t index, int32_t count) {
  const size_t start = index < 0 ? 0 : static_cast<size_t>(index);
  if (start >= text.size() || count <= 0) return std::u16string();
  return std::u16string(text.substr(start, static_cast<size_t>(count)));
}

std::u16string TextStripSpaces(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c != u'\u3000' && c > u' ') out.push_back(c);
  }
  return out;
}

bool IsHalfWidthChar(std::u16string_view text) {
  // The whole text is compared with the bounds, as strings.
  return (text >= u" " && text <= u"~") || (text >= u"\uFF61" && text <= u"\uFF9F");
}

int32_t SurrogateKind(std::u16string_view text) {
  if (text.empty()) return 0;
  const char16_t c = text[0];
  if (c >= 0xD800 && c <= 0xDBFF) return 1;
  if (c >= 0xDC00 && c <= 0xDFFF) return 2;
  return 0;
}

}  // namespace MyFunc
