// The output buffer's storage: command lines laid one after another in a page
// arena, so that a million lines cost no allocation each. The text is kept
// as generalized UTF-8 (surrogates that have no pair are kept as three bytes
// of their own), half the size of UTF-16 for command lines, and a line reads
// back as exactly the UTF-16 text that was stored. Stored text never moves.
//
// Lines stored in order, as the S_ commands and SendMem store them, are
// found from the start of every sixteenth line: a line is its length and its
// bytes, so the next line starts where it ends. That index takes half a byte
// a line instead of eight. Once a line is stored out of order (the count was
// set back), the buffer keeps one pointer a line from then on.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Line i as UTF-16 text. A copy, and const: assigning to it would change
  // nothing in the buffer, so it does not compile.
  const std::u16string operator[](size_t i) const;
  // Line i as stored: generalized UTF-8. Finding a line reads at most the
  // fifteen lines before it; ForEach reads lines in order at no such cost.
  std::string_view Bytes(size_t i) const;
  // Calls f(Bytes(i)) for every i in [from, to), to <= size(), in order.
  template <class F>
  void ForEach(size_t from, size_t to, F&& f) const {
    size_t i = from;
    if (full_) {
      for (; i < to; ++i) f(Decode(index_[i].line));
      return;
    }
    const size_t stored = to < stored_ ? to : stored_;
    if (i < stored) Walk(i, stored, [&f](const char* p) { f(Decode(p)); });
    for (i = i > stored ? i : stored; i < to; ++i) f(std::string_view());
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
  void resize(size_t n);
  // Empties the buffer and releases its storage.
  void clear();
  // Stores `s` as line i (i < size()).
  void Set(size_t i, std::u16string_view s);
  // Room for line i of at most `bytes` bytes, to be written in place (ASCII
  // is its own encoding) and then stored by Commit(i, length). Throws
  // std::bad_alloc with nothing changed.
  char* Reserve(size_t i, size_t bytes);
  void Commit(size_t i, size_t length);

  // Each line is its length and its bytes in the arena: one byte of length
  // below kJump, else kLongLine and the length as a size_t. Where the lines
  // of a group of sixteen go on in a new slab, a kJump byte and the address
  // of the next line follow the last line in the old one.
  static constexpr unsigned kJump = 254;
  static constexpr unsigned kLongLine = 255;
  static constexpr size_t kJumpBytes = 1 + sizeof(const char*);
  static constexpr size_t kGroup = 16;  // lines a start of the index

  static std::string_view Decode(const char* p) {
    if (p == nullptr) return {};
    const auto n = static_cast<unsigned char>(*p);
    if (n < kJump) return std::string_view(p + 1, n);
    size_t length;
    std::memcpy(&length, p + 1, sizeof length);
    return std::string_view(p + 1 + sizeof length, length);
  }
  // The line stored after the one at p, of the same group.
  static const char* After(const char* p) {
    const std::string_view line = Decode(p);
    const char* next = line.data() + line.size();
    if (static_cast<unsigned char>(*next) == kJump) std::memcpy(&next, next + 1, sizeof next);
    return next;
  }
  // Line i < stored_ of a buffer in order: from the start of its group.
  const char* Find(size_t i) const {
    const char* p = starts_[i / kGroup];
    for (size_t k = i % kGroup; k > 0; --k) p = After(p);
    return p;
  }
  // Calls f(p) for the start p of every line in [from, to), from < to <=
  // stored_, in order: each group from its start, a line after the one before.
  template <class F>
  void Walk(size_t from, size_t to, F&& f) const {
    const char* p = Find(from);
    for (size_t i = from;;) {
      f(p);
      if (++i == to) return;
      p = i % kGroup == 0 ? starts_[i / kGroup] : After(p);
    }
  }
  // From lines in order to one pointer a line.
  void ToIndex();

  struct Entry {
    const char* line = nullptr;  // nullptr: an empty line
  };
  size_t size_ = 0;
  // In order: lines [0, stored_) follow one another; starts_[k] is line
  // 16k, end_ where line stored_ is to start (nullptr: not known).
  size_t stored_ = 0;
  std::vector<const char*> starts_;
  char* end_ = nullptr;
  // Out of order: the line of every index.
  bool full_ = false;
  BlockArray<Entry> index_;
  PageArena text_{size_t{8} << 10};
  size_t prefix_ = 1;  // of the line being written, between Reserve and Commit
};

}  // namespace JwwGaibu
