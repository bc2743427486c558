// The output buffer t_Mem: the command lines in the order they were added.
// A line reads back as exactly the UTF-16 text that was stored; its bytes
// are generalized UTF-8 (UTF-8 in which a surrogate without its pair is three
// bytes of its own). Stored text never moves.
#pragma once

#if __cplusplus < 202002L && !(defined(_MSVC_LANG) && _MSVC_LANG >= 202002L)
#error "the JwwGaibu headers need C++20: compile with -std=c++20 (the CMake target JwwGaibu::JwwGaibu asks for it)"
#else

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "jwwgaibu/BlockArray.h"

namespace JwwGaibu {

class TJGdata;

// The lines are read only: TJGdata::SendMem and the S_ commands add them.
class LineBuffer {
 public:
  LineBuffer() noexcept;
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;
  ~LineBuffer();

  // Length of the buffer (lines beyond the count are empty), as BlockArray.
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Line i as UTF-16 text. A copy, and const: assigning to it would change
  // nothing in the buffer, so it does not compile.
  const std::u16string operator[](size_t i) const;
  // Line i as stored, generalized UTF-8; valid until the buffer is emptied.
  // Finding a line reads at most the fifteen lines before it; ForEach reads
  // lines in order at no such cost.
  std::string_view Bytes(size_t i) const;
  // Calls f(Bytes(i)) for every i in [from, to), to <= size(), in order.
  template <class F>
  void ForEach(size_t from, size_t to, F&& f) const {
    using Fn = std::remove_reference_t<F>;
    EachLine(
        from, to, [](void* fn, std::string_view line) { (*static_cast<Fn*>(fn))(line); },
        const_cast<void*>(static_cast<const void*>(std::addressof(f))));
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
  struct Store;

  void EachLine(size_t from, size_t to, void (*call)(void*, std::string_view), void* f) const;
  // Grows or shrinks the buffer; new lines are empty.
  void resize(size_t n);
  // Empties the buffer and releases its storage.
  void clear();
  // Stores `s` as line i (i < size()), for a file in UTF-8 (`utf8`) or in
  // the code page.
  void Set(size_t i, std::u16string_view s, bool utf8);
  // The store, made with the first line.
  void Made();
  // Room for line i of at most `bytes` bytes of ASCII without CR, LF or NUL
  // (numbers and command letters), to be written in place and then stored
  // by Commit(i, length). Throws std::bad_alloc with nothing changed.
  char* Reserve(size_t i, size_t bytes);
  void Commit(size_t i, size_t length);

  std::unique_ptr<Store> store_;  // made by the first line stored
  size_t size_ = 0;
};

}  // namespace JwwGaibu

#endif  // C++20
