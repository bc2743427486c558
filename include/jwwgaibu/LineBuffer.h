// The output buffer's storage: command lines laid one after another in a page
// arena and indexed by position, so that a million lines cost no allocation
// each. The text is kept as generalized UTF-8 (surrogates that have no pair
// are kept as three bytes of their own), half the size of UTF-16 for command
// lines, and a line reads back as exactly the UTF-16 text that was stored.
// Stored text never moves.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "jwwgaibu/BlockArray.h"
#include "jwwgaibu/PageArena.h"

namespace JwwGaibu {

class TJGdata;

// The lines are read only: TJGdata::SendMem and the S_ commands add them.
class LineBuffer {
 public:
  LineBuffer() = default;
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;
  ~LineBuffer() { clear(); }

  // Length of the index (lines beyond the count are empty), as BlockArray.
  size_t size() const { return index_.size(); }
  bool empty() const { return index_.empty(); }
  // Line i as UTF-16 text. A copy, and const: assigning to it would change
  // nothing in the buffer, so it does not compile.
  const std::u16string operator[](size_t i) const;
  // Line i as stored: generalized UTF-8.
  std::string_view Bytes(size_t i) const {
    const char* p = index_[i].line;
    if (p == nullptr) return {};
    const auto n = static_cast<unsigned char>(*p);
    if (n < kLongLine) return std::string_view(p + 1, n);
    size_t length;
    std::memcpy(&length, p + 1, sizeof length);
    return std::string_view(p + 1 + sizeof length, length);
  }

  // Each line read through it is a copy, as operator[] gives.
  using const_iterator = IndexIterator<const LineBuffer, std::u16string, const std::u16string>;
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

  // The first `count` lines, for a range-based for; a count outside
  // 0..size() is kept inside it.
  using View = CountedView<const_iterator>;
  View First(int64_t count) const { return View(begin(), ClampCount(count, size())); }

 private:
  friend class TJGdata;

  // Grows or shrinks the index; new lines are empty.
  void resize(size_t n) { index_.resize(n); }
  // Empties the buffer and releases its storage.
  void clear() {
    index_.clear();
    text_.Release();
  }
  // Stores `s` as line i (i < size()).
  void Set(size_t i, std::u16string_view s);
  // Room for a line of at most `bytes` bytes, to be written in place (ASCII
  // is its own encoding) and then stored as line i by Commit(i, length).
  char* Reserve(size_t bytes) {
    prefix_ = bytes < kLongLine ? 1 : 1 + sizeof(size_t);
    return text_.Room(prefix_ + bytes) + prefix_;
  }
  void Commit(size_t i, size_t length) {
    char* p = text_.Take(prefix_ + length);
    if (prefix_ == 1) {
      *p = static_cast<char>(length);
    } else {
      *p = static_cast<char>(kLongLine);
      std::memcpy(p + 1, &length, sizeof length);
    }
    index_[i] = Entry{p};
  }

  // Each line is its length and its bytes in the arena: one byte of length
  // below kLongLine, else kLongLine and the length as a size_t. The index
  // holds one pointer a line: 8 bytes instead of 16.
  static constexpr unsigned kLongLine = 255;
  struct Entry {
    const char* line = nullptr;  // nullptr: an empty line
  };
  BlockArray<Entry> index_;
  PageArena text_{size_t{8} << 10};
  size_t prefix_ = 1;  // of the line being written, between Reserve and Commit
};

}  // namespace JwwGaibu
