// Private: how the writer formats a line of values or a key and a number,
// and its piece size: SaveTempFile encodes and writes the file a piece of
// lines at a time.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace JwwGaibu {

// The key of circle and arc lines.
inline constexpr std::u16string_view kCircleKey = u"ci ";

// Writes the key and the values separated by single blanks, as the output
// buffer stores a line of values; `out` has room for
// key.size() + values.size() * (MyFunc::kFloatTextMax + 1) bytes.
size_t WriteValueLine(char* out, std::u16string_view key, std::initializer_list<double> values);

// A short ASCII key (at most 8 bytes) and a number, made on the stack: an
// attribute line, or the " code" that ends a mark's or a solid's line.
class KeyLine {
 public:
  std::string_view View() const { return std::string_view(text_, size_); }

  // The value as unsigned 32-bit hexadecimal, capital letters, no leading
  // zeros.
  static KeyLine Hex(std::string_view key, int32_t value) {
    KeyLine line(key);
    char digits[8];
    int n = 0;
    uint32_t v = static_cast<uint32_t>(value);
    do {
      digits[n++] = "0123456789ABCDEF"[v & 0xF];
      v >>= 4;
    } while (v != 0);
    while (n > 0) line.text_[line.size_++] = digits[--n];
    return line;
  }
  static KeyLine Int(std::string_view key, int32_t value) {
    KeyLine line(key);
    line.size_ = static_cast<size_t>(
        std::to_chars(line.text_ + line.size_, line.text_ + sizeof line.text_, value).ptr -
        line.text_);
    return line;
  }

 private:
  explicit KeyLine(std::string_view key) : size_(key.size()) {
    std::memcpy(text_, key.data(), key.size());
  }
  char text_[24];
  size_t size_;
};

namespace detail {

// Lines in a piece (default 4096) where lines are encoded to be written;
// tests lower it so that small buffers cross pieces. Returns the previous
// value.
size_t SetWritePieceLines(size_t lines);
}  // namespace detail

}  // namespace JwwGaibu
