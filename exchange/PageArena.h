// Private: zero-filled memory in slabs straight from the system's pages, the
// storage of the entity arrays' blocks and of the output buffer's lines.
// What is stored never moves, and the memory goes back to the system all at
// once.
//
// Slab sizes: each new slab is as large as all the slabs before it together
// (at least the arena's smallest slab), so that a small model takes little
// and a large one few slabs. Once the arena holds 256 KB, every slab is 4 MB
// (or the request, if larger, in whole 64 KB). The pages of a slab are
// readied for writing 32 KB at a time as memory is handed out; pages beyond
// that are never touched, so they take no memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace JwwGaibu {

class PageArena {
 public:
  // `smallestSlab`: the size of the first slab and the least of any.
  explicit PageArena(size_t smallestSlab) : smallest_(smallestSlab) {}
  PageArena(const PageArena&) = delete;
  PageArena& operator=(const PageArena&) = delete;
  ~PageArena() { Release(); }

  // At least `bytes` of zero-filled memory at the arena's end, in a new slab
  // when the current one has less left; std::bad_alloc (nothing changed)
  // when the system refuses. Memory is handed out in order without padding:
  // an arena serves records of one size, or bytes.
  char* Room(size_t bytes) {
    if (bytes > left_) NewSlab(bytes);
    if (next_ + bytes > ready_) Prepare(next_ + bytes);
    return next_;
  }
  // The first `bytes` of the room are now in use.
  void Use(size_t bytes) {
    next_ += bytes;
    left_ -= bytes;
  }
  char* Take(size_t bytes) {
    char* p = Room(bytes);
    Use(bytes);
    return p;
  }

  // Where the next bytes will be handed out, and how many the current slab
  // still has.
  char* Next() const { return next_; }
  size_t Left() const { return left_; }

  // Gives every slab back; the arena starts again from its smallest slab.
  void Release();

  void swap(PageArena& other) noexcept {
    std::swap(smallest_, other.smallest_);
    slabs_.swap(other.slabs_);
    std::swap(next_, other.next_);
    std::swap(left_, other.left_);
    std::swap(ready_, other.ready_);
    std::swap(held_, other.held_);
  }

 private:
  struct Slab {
    void* p;
    size_t bytes;
  };

  void NewSlab(size_t atLeast);
  // Readies the pages of the current slab up to `end`, in steps of 32 KB.
  void Prepare(const char* end);

  size_t smallest_;
  std::vector<Slab> slabs_;
  char* next_ = nullptr;
  size_t left_ = 0;
  const char* ready_ = nullptr;  // pages of the current slab below are ready
  size_t held_ = 0;              // bytes of all slabs
};

}  // namespace JwwGaibu
