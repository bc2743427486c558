// Lines of the output buffer, stored as generalized UTF-8.
#include "jwwgaibu/LineBuffer.h"

#include "exchange/LineStore.h"
#include "platform/FastPaths.h"
#include "platform/TextBytes.h"

namespace JwwGaibu {

LineBuffer::LineBuffer() noexcept = default;
LineBuffer::~LineBuffer() = default;

const std::u16string LineBuffer::operator[](size_t i) const {
  std::u16string out;
  platform::AppendWtf8AsUtf16(out, Bytes(i));
  return out;
}

std::string_view LineBuffer::Bytes(size_t i) const {
  return store_ ? store_->Bytes(i) : std::string_view();
}

void LineBuffer::EachLine(size_t from, size_t to, void (*call)(void*, std::string_view),
                          void* f) const {
  if (store_) {
    store_->ForEach(from, to, [call, f](std::string_view line) { call(f, line); });
  } else {
    for (size_t i = from; i < to; ++i) call(f, std::string_view());
  }
}

void LineBuffer::resize(size_t n) {
  if (store_) store_->Resize(n);
  size_ = n;
}

void LineBuffer::clear() {
  store_.reset();
  size_ = 0;
}

void LineBuffer::Set(size_t i, std::u16string_view s) {
  Commit(i, platform::EncodeWtf8(s, Reserve(i, 3 * s.size())));
}

char* LineBuffer::Reserve(size_t i, size_t bytes) {
  if (!store_) {
    auto store = std::make_unique<Store>();
    // The plain code keeps one pointer a line from the buffer's first line on.
    if (!platform::FastPathOn(platform::kCompactLines)) store->IndexEveryLine(size_);
    store_ = std::move(store);
  }
  return store_->Reserve(size_, i, bytes);
}

void LineBuffer::Commit(size_t i, size_t length) {
  store_->Commit(i, length);
}

namespace detail {

void LineStore::Resize(size_t n) {
  if (full_) {
    index_.resize(n);
  } else if (n < stored_) {
    stored_ = n;
    starts_.resize((n + kGroup - 1) / kGroup);
    end_ = nullptr;  // line n goes wherever the arena is
  }
}

void LineStore::ToIndex(size_t size) {
  BlockArray<Entry> index;
  index.resize(size);
  if (stored_ > 0)
    Walk(0, stored_, [&index, i = size_t{0}](const char* p) mutable { index[i++].line = p; });
  index_.swap(index);
  full_ = true;
  std::vector<const char*>().swap(starts_);
  stored_ = 0;
  end_ = nullptr;
}

char* LineStore::Reserve(size_t size, size_t i, size_t bytes) {
  const size_t prefix = bytes < kJump ? 1 : 1 + sizeof(size_t);
  const bool inOrder = i == stored_ && (i % kGroup == 0 || end_ == text_.Next());
  if (!full_ && !inOrder) ToIndex(size);
  if (full_) {
    char* p = text_.Room(prefix + bytes) + prefix;
    prefix_ = prefix;
    return p;
  }
  if (i % kGroup == 0 && starts_.size() == starts_.capacity()) {
    starts_.reserve(2 * starts_.size() + kGroup);
  }
  // Room for a jump after the line, should the next one need a new slab.
  // The room's pages are readied before the line is written into them.
  const size_t need = prefix + bytes + kJumpBytes;
  const bool newSlab = text_.Left() < need;
  char* const room = text_.Room(need);
  if (newSlab) {
    if (i % kGroup != 0) {
      *end_ = static_cast<char>(kJump);
      std::memcpy(end_ + 1, &room, sizeof room);
    }
    end_ = room;
  }
  prefix_ = prefix;
  return room + prefix;
}

void LineStore::Commit(size_t i, size_t length) {
  char* p = text_.Take(prefix_ + length);
  if (prefix_ == 1) {
    *p = static_cast<char>(length);
  } else {
    *p = static_cast<char>(kLongLine);
    std::memcpy(p + 1, &length, sizeof length);
  }
  if (full_) {
    index_[i] = Entry{p};
    return;
  }
  if (i % kGroup == 0) starts_.push_back(p);  // room made by Reserve
  ++stored_;
  end_ = p + prefix_ + length;
}

}  // namespace detail

}  // namespace JwwGaibu
