// A growable array stored in blocks of 1000 elements. Growing never moves or
// copies the elements already stored, so appending a million entities touches
// each element once and never holds two copies of the array at a time.
#pragma once

#if __cplusplus < 202002L && !(defined(_MSVC_LANG) && _MSVC_LANG >= 202002L)
#error "the JwwGaibu headers need C++20: compile with -std=c++20 (the CMake target JwwGaibu::JwwGaibu asks for it)"
#else

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace JwwGaibu {

namespace detail {
// Zero-filled memory for the blocks of one array, from the system's pages,
// given back all at once. Blocks never move.
class BlockMemory {
 public:
  explicit BlockMemory(size_t blockBytes) noexcept : blockBytes_(blockBytes) {}
  BlockMemory(const BlockMemory&) = delete;
  BlockMemory& operator=(const BlockMemory&) = delete;
  ~BlockMemory() { Release(); }

  // One block; std::bad_alloc (nothing changed) when the system refuses.
  void* Take();
  // Gives every block back.
  void Release() noexcept;
  void swap(BlockMemory& other) noexcept {
    std::swap(blockBytes_, other.blockBytes_);
    std::swap(pages_, other.pages_);
  }

 private:
  struct Pages;
  size_t blockBytes_;
  Pages* pages_ = nullptr;  // made by the first Take
};
}  // namespace detail

// The first elements of an array, for a range-based for: an array's length
// follows the block rule, its count says how many elements are in use.
template <class Iterator>
class CountedView {
 public:
  CountedView(Iterator first, size_t count) : first_(first), count_(count) {}
  Iterator begin() const { return first_; }
  Iterator end() const { return first_ + static_cast<std::ptrdiff_t>(count_); }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  decltype(auto) operator[](size_t i) const { return first_[static_cast<std::ptrdiff_t>(i)]; }

 private:
  Iterator first_;
  size_t count_;
};

// A random-access iterator that is a position in a container with an
// operator[] (giving `Reference`), for the arrays and the output buffer.
template <class Owner, class Value, class Reference>
class IndexIterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = Value;
  using difference_type = std::ptrdiff_t;
  using pointer =
      std::conditional_t<std::is_reference_v<Reference>, std::add_pointer_t<Reference>, void>;
  using reference = Reference;

  IndexIterator() = default;
  IndexIterator(Owner* a, size_t i) : a_(a), i_(i) {}
  reference operator*() const { return (*a_)[i_]; }
  pointer operator->() const requires std::is_reference_v<Reference> { return &(*a_)[i_]; }
  reference operator[](difference_type k) const { return (*a_)[Moved(k)]; }
  IndexIterator& operator++() { return ++i_, *this; }
  IndexIterator operator++(int) { return IndexIterator(a_, i_++); }
  IndexIterator& operator--() { return --i_, *this; }
  IndexIterator operator--(int) { return IndexIterator(a_, i_--); }
  IndexIterator& operator+=(difference_type k) { return i_ = Moved(k), *this; }
  IndexIterator& operator-=(difference_type k) { return i_ = Moved(-k), *this; }
  friend IndexIterator operator+(IndexIterator it, difference_type k) { return it += k; }
  friend IndexIterator operator+(difference_type k, IndexIterator it) { return it += k; }
  friend IndexIterator operator-(IndexIterator it, difference_type k) { return it -= k; }
  friend difference_type operator-(const IndexIterator& a, const IndexIterator& b) {
    return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
  }
  friend bool operator==(const IndexIterator& a, const IndexIterator& b) { return a.i_ == b.i_; }
  friend auto operator<=>(const IndexIterator& a, const IndexIterator& b) { return a.i_ <=> b.i_; }

 private:
  // The position k further on (k may be negative).
  size_t Moved(difference_type k) const { return i_ + static_cast<size_t>(k); }

  Owner* a_ = nullptr;
  size_t i_ = 0;
};

// A count kept inside 0..length.
inline size_t ClampCount(int64_t count, size_t length) {
  if (count <= 0) return 0;
  return static_cast<uint64_t>(count) < length ? static_cast<size_t>(count) : length;
}

template <class T>
class BlockArray {
 public:
  static constexpr size_t kBlock = 1000;

  BlockArray() = default;
  BlockArray(BlockArray&& other) noexcept { swap(other); }
  BlockArray& operator=(BlockArray&& other) noexcept {
    BlockArray(std::move(other)).swap(*this);
    return *this;
  }
  BlockArray(const BlockArray& other) { *this = other; }
  BlockArray& operator=(const BlockArray& other) {
    if (this != &other) {
      clear();
      resize(other.size_);
      for (size_t i = 0; i < size_; ++i) (*this)[i] = other[i];
    }
    return *this;
  }
  ~BlockArray() { clear(); }

  // The array's length (for the entity arrays: a multiple of 1000, at least
  // the count; the elements in use are the first `count`).
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Element i, i < size(); elements never move.
  T& operator[](size_t i) { return blocks_[i / kBlock][i % kBlock]; }
  const T& operator[](size_t i) const { return blocks_[i / kBlock][i % kBlock]; }

  // New elements are value-initialised (empty or zero). Shrinking keeps the
  // storage. When the memory for growing is refused, std::bad_alloc leaves
  // the array as it was.
  void resize(size_t n) {
    const size_t blocks = (n + kBlock - 1) / kBlock;
    if (blocks_.size() < blocks) {
      if (blocks_.capacity() < blocks) blocks_.reserve(std::max(blocks, 2 * blocks_.capacity()));
      while (blocks_.size() < blocks) blocks_.push_back(NewBlock());
    }
    const size_t used = std::min(size_, blocks_.size() * kBlock);
    for (size_t i = n; i < used; ++i) (*this)[i] = T();
    size_ = n;
  }

  // Empties the array and releases its storage.
  void clear() {
    if constexpr (!kZeroValid) {
      for (T* b : blocks_) std::destroy_n(b, kBlock);
    }
    std::vector<T*>().swap(blocks_);
    memory_.Release();
    size_ = 0;
  }

  void swap(BlockArray& other) noexcept {
    blocks_.swap(other.blocks_);
    memory_.swap(other.memory_);
    std::swap(size_, other.size_);
  }

  using iterator = IndexIterator<BlockArray, T, T&>;
  using const_iterator = IndexIterator<const BlockArray, T, const T&>;

  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, size_); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size_); }

  // The first `count` elements; a count outside 0..size() is kept inside it.
  using View = CountedView<iterator>;
  using ConstView = CountedView<const_iterator>;
  View First(int64_t count) { return View(begin(), ClampCount(count, size_)); }
  ConstView First(int64_t count) const { return ConstView(begin(), ClampCount(count, size_)); }

 private:
  // Records of numbers are complete objects in zero-filled memory; anything
  // holding a string is constructed.
  static constexpr bool kZeroValid =
      std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>;

  static constexpr size_t kBlockBytes = kBlock * sizeof(T);

  T* NewBlock() {
    T* block = static_cast<T*>(memory_.Take());
    if constexpr (!kZeroValid) std::uninitialized_value_construct_n(block, kBlock);
    return block;
  }

  std::vector<T*> blocks_;
  detail::BlockMemory memory_{kBlockBytes};
  size_t size_ = 0;
};

}  // namespace JwwGaibu

#endif  // C++20
