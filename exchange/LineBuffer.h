// The output buffer's storage: command lines laid one after another in large
// chunks of UTF-16 text and indexed by position, so that a million lines cost
// no allocation each. A line is read as a view; stored text never moves.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "exchange/BlockArray.h"

namespace JwwGaibu {

class LineBuffer {
 public:
  LineBuffer() = default;
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;
  ~LineBuffer() { clear(); }

  // Length of the index (lines beyond the count are empty), as BlockArray.
  size_t size() const { return index_.size(); }
  bool empty() const { return index_.empty(); }
  std::u16string_view operator[](size_t i) const {
    const Entry& e = index_[i];
    return std::u16string_view(e.text, e.length);
  }

  // Grows or shrinks the index; new lines are empty.
  void resize(size_t n) { index_.resize(n); }
  // Empties the buffer and releases its storage.
  void clear() {
    index_.clear();
    for (const Chunk& c : chunks_) detail::FreeZeroed(c.text, c.units * sizeof(char16_t));
    std::vector<Chunk>().swap(chunks_);
    next_ = nullptr;
    left_ = 0;
    chunkSize_ = kFirstChunk;
  }
  // Stores a copy of `s` as line i (i < size()); `s` may be a line of this buffer.
  void Set(size_t i, std::u16string_view s) {
    char16_t* text = Reserve(s.size());
    if (!s.empty()) std::memcpy(text, s.data(), s.size() * sizeof(char16_t));
    Commit(i, s.size());
  }
  // Room for a line of at most `units` code units, to be written in place and
  // then stored as line i by Commit(i, length).
  char16_t* Reserve(size_t units) {
    if (units > left_) NewChunk(units);
    return next_;
  }
  void Commit(size_t i, size_t length) {
    index_[i] = Entry{next_, length};
    next_ += length;
    left_ -= length;
  }

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::u16string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::u16string_view;

    const_iterator() = default;
    const_iterator(const LineBuffer* b, size_t i) : b_(b), i_(i) {}
    reference operator*() const { return (*b_)[i_]; }
    reference operator[](difference_type k) const { return (*b_)[i_ + k]; }
    const_iterator& operator++() { return ++i_, *this; }
    const_iterator operator++(int) { return const_iterator(b_, i_++); }
    const_iterator& operator--() { return --i_, *this; }
    const_iterator operator--(int) { return const_iterator(b_, i_--); }
    const_iterator& operator+=(difference_type k) { return i_ += k, *this; }
    const_iterator& operator-=(difference_type k) { return i_ -= k, *this; }
    friend const_iterator operator+(const_iterator it, difference_type k) { return it += k; }
    friend const_iterator operator+(difference_type k, const_iterator it) { return it += k; }
    friend const_iterator operator-(const_iterator it, difference_type k) { return it -= k; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.i_ == b.i_;
    }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.i_ <=> b.i_;
    }

   private:
    const LineBuffer* b_ = nullptr;
    size_t i_ = 0;
  };
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

 private:
  struct Entry {
    const char16_t* text = nullptr;
    size_t length = 0;
  };
  // Chunks double from 4 Ki code units to 128 Ki, then are 2 Mi units (4 MB,
  // whole huge pages where the system has them); a longer line gets its own.
  static constexpr size_t kFirstChunk = size_t{1} << 12;
  static constexpr size_t kLastSmallChunk = size_t{1} << 17;
  static constexpr size_t kLargeChunk = size_t{1} << 21;

  struct Chunk {
    char16_t* text;
    size_t units;
  };

  // From the system's pages.
  void NewChunk(size_t atLeast) {
    const size_t units = std::max(chunkSize_, atLeast);
    void* p = detail::AllocateZeroed(units * sizeof(char16_t));
    if (p == nullptr) throw std::bad_alloc();
    chunks_.push_back(Chunk{static_cast<char16_t*>(p), units});
    next_ = chunks_.back().text;
    left_ = units;
    chunkSize_ = chunkSize_ >= kLastSmallChunk ? kLargeChunk : chunkSize_ * 2;
  }

  BlockArray<Entry> index_;
  std::vector<Chunk> chunks_;
  char16_t* next_ = nullptr;
  size_t left_ = 0;
  size_t chunkSize_ = kFirstChunk;
};

}  // namespace JwwGaibu
