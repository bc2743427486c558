// Lines of the output buffer, stored as generalized UTF-8.
#include "jwwgaibu/LineBuffer.h"

#include "platform/TextBytes.h"

namespace JwwGaibu {

void LineBuffer::Set(size_t i, std::u16string_view s) {
  Commit(i, platform::EncodeWtf8(s, Reserve(i, 3 * s.size())));
}

const std::u16string LineBuffer::operator[](size_t i) const {
  std::u16string out;
  platform::AppendWtf8AsUtf16(out, Bytes(i));
  return out;
}

std::string_view LineBuffer::Bytes(size_t i) const {
  if (full_) return Decode(index_[i].line);
  return i < stored_ ? Decode(Find(i)) : std::string_view();
}

void LineBuffer::resize(size_t n) {
  if (full_) {
    index_.resize(n);
  } else if (n < stored_) {
    stored_ = n;
    starts_.resize((n + kGroup - 1) / kGroup);
    end_ = nullptr;  // line n goes wherever the arena is
  }
  size_ = n;
}

void LineBuffer::clear() {
  size_ = 0;
  stored_ = 0;
  std::vector<const char*>().swap(starts_);
  end_ = nullptr;
  full_ = false;
  index_.clear();
  text_.Release();
}

void LineBuffer::ToIndex() {
  BlockArray<Entry> index;
  index.resize(size_);
  if (stored_ > 0)
    Walk(0, stored_, [&index, i = size_t{0}](const char* p) mutable { index[i++].line = p; });
  index_.swap(index);
  full_ = true;
  std::vector<const char*>().swap(starts_);
  stored_ = 0;
  end_ = nullptr;
}

char* LineBuffer::Reserve(size_t i, size_t bytes) {
  const size_t prefix = bytes < kJump ? 1 : 1 + sizeof(size_t);
  const bool inOrder = i == stored_ && (i % kGroup == 0 || end_ == text_.Next());
  if (!full_ && !inOrder) ToIndex();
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

void LineBuffer::Commit(size_t i, size_t length) {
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

}  // namespace JwwGaibu
