// Text that records share instead of copying: a copy points at the same
// characters, so the font name that a thousand text records carry is stored
// once. The text never changes; assigning a string makes a new one. Reads
// like a string: it converts to std::u16string_view and compares with text.
#pragma once

#if __cplusplus < 202002L && !(defined(_MSVC_LANG) && _MSVC_LANG >= 202002L)
#error "the JwwGaibu headers need C++20: compile with -std=c++20 (the CMake target JwwGaibu::JwwGaibu asks for it)"
#else

#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace JwwGaibu {

class SharedText {
 public:
  SharedText() noexcept = default;
  explicit SharedText(std::u16string_view s) { Assign(s); }
  SharedText(const SharedText& other) noexcept
      : rep_(other.rep_), data_(other.data_), size_(other.size_) {
    if (rep_ != nullptr) rep_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  SharedText(SharedText&& other) noexcept { swap(other); }
  SharedText& operator=(SharedText other) noexcept {
    swap(other);
    return *this;
  }
  // A copy of `s`; `s` may be a view of this text.
  SharedText& operator=(std::u16string_view s) {
    SharedText(s).swap(*this);
    return *this;
  }
  ~SharedText() { Release(); }

  // Text of static storage duration, shared without a copy.
  static SharedText Static(std::u16string_view s) noexcept {
    SharedText t;
    t.data_ = s.data();
    t.size_ = s.size();
    return t;
  }

  operator std::u16string_view() const noexcept { return view(); }
  std::u16string_view view() const noexcept { return {data_, size_}; }
  std::u16string str() const { return std::u16string(view()); }
  const char16_t* data() const noexcept { return data_; }
  size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }

  void swap(SharedText& other) noexcept {
    std::swap(rep_, other.rep_);
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
  }

  // Shared copies compare without looking at the characters.
  friend bool operator==(const SharedText& a, std::u16string_view b) noexcept {
    return (a.data_ == b.data() && a.size_ == b.size()) || a.view() == b;
  }
  friend bool operator==(const SharedText& a, const SharedText& b) noexcept {
    return a == b.view();
  }

 private:
  // The count of the texts sharing the characters, which follow it.
  struct Rep {
    std::atomic<size_t> refs;
  };

  void Assign(std::u16string_view s) {
    if (s.empty()) return;
    void* block = ::operator new(sizeof(Rep) + s.size() * sizeof(char16_t));
    rep_ = new (block) Rep{1};
    auto* chars = reinterpret_cast<char16_t*>(rep_ + 1);
    std::memcpy(chars, s.data(), s.size() * sizeof(char16_t));
    data_ = chars;
    size_ = s.size();
  }

  void Release() noexcept {
    if (rep_ != nullptr && rep_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      rep_->~Rep();
      ::operator delete(rep_);
    }
  }

  Rep* rep_ = nullptr;
  const char16_t* data_ = u"";
  size_t size_ = 0;
};

}  // namespace JwwGaibu

#endif  // C++20
