// Private: how the output buffer stores its lines. They lie one after another
// in a page arena, so that a million lines cost no allocation each. The text
// is kept as generalized UTF-8 (surrogates that have no pair are kept as
// three bytes of their own), half the size of UTF-16 for command lines.
//
// Lines stored in order, as the S_ commands and SendMem store them, are
// found from the start of every sixteenth line: a line is its length and its
// bytes, so the next line starts where it ends. That index takes half a byte
// a line instead of eight. Once a line is stored out of order (the count was
// set back), the store keeps one pointer a line from then on.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "exchange/PageArena.h"
#include "jwwgaibu/BlockArray.h"
#include "jwwgaibu/LineBuffer.h"

namespace JwwGaibu::detail {

class LineStore {
 public:
  // Line i of a buffer of `size` lines as stored (empty beyond what was stored).
  std::string_view Bytes(size_t i) const {
    if (full_) return Decode(index_[i].line);
    return i < stored_ ? Decode(Find(i)) : std::string_view();
  }
  // Calls f(Bytes(i)) for every i in [from, to), to <= size, in order, each
  // line read from the one before.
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

  // The buffer's length becomes n; new lines are empty.
  void Resize(size_t n);
  // Room for line i of a buffer of `size` lines, of at most `bytes` bytes, to
  // be written in place and then stored by Commit(i, length). Throws
  // std::bad_alloc with nothing changed.
  char* Reserve(size_t size, size_t i, size_t bytes);
  void Commit(size_t i, size_t length);
  // One pointer a line from here on, for a buffer of `size` lines.
  void IndexEveryLine(size_t size) { ToIndex(size); }

 private:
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
  void ToIndex(size_t size);

  struct Entry {
    const char* line = nullptr;  // nullptr: an empty line
  };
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

}  // namespace JwwGaibu::detail

// The store behind a LineBuffer.
struct JwwGaibu::LineBuffer::Store : detail::LineStore {};
