// Lines of the output buffer, stored as the exchange file's bytes.
#include "jwwgaibu/LineBuffer.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "exchange/LineStore.h"
#include "platform/FastPaths.h"
#include "platform/Platform.h"
#include "platform/TextBytes.h"

namespace JwwGaibu {

LineBuffer::LineBuffer() noexcept = default;
LineBuffer::~LineBuffer() = default;

const std::u16string LineBuffer::operator[](size_t i) const {
  return store_ ? store_->Text(i) : std::u16string();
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

void LineBuffer::Made() {
  if (store_) return;
  auto store = std::make_unique<Store>();
  // The plain code keeps one pointer a line from the buffer's first line on.
  if (!platform::FastPathOn(platform::kCompactLines)) store->IndexEveryLine(size_);
  store_ = std::move(store);
}

void LineBuffer::Set(size_t i, std::u16string_view s, bool utf8) {
  Made();
  store_->Put(size_, i, s, utf8);
}

char* LineBuffer::Reserve(size_t i, size_t bytes) {
  Made();
  return store_->Reserve(size_, i, bytes);
}

void LineBuffer::Commit(size_t i, size_t length) {
  store_->Commit(i, length);
}

namespace detail {

namespace {

bool Break(char16_t c) {
  return c == u'\r' || c == u'\n' || c == u'\0';
}

// CR, LF and NUL would split the line in the file (or end the text for the
// host): each becomes a blank. Encoders give them only for themselves.
void BlankBreaks(std::string& bytes, size_t from) {
  for (size_t k = from; k < bytes.size(); ++k) {
    if (bytes[k] == '\r' || bytes[k] == '\n' || bytes[k] == '\0') bytes[k] = ' ';
  }
}

void Encode(std::string& out, std::u16string_view text, bool utf8) {
  const size_t from = out.size();
  if (utf8) {
    platform::AppendToUtf8(out, text);
  } else {
    platform::AppendToCodePage(out, text);
  }
  BlankBreaks(out, from);
}

// Whether decoding `bytes`, which encode `text` for a file in UTF-8 or the
// code page, gives `text` back: not for an unpaired surrogate in UTF-8, nor
// for a character the code page lacks, which becomes "?" (in code page 932
// every other character decodes back; other code pages are not relied on).
bool GivesBack(std::u16string_view text, std::string_view bytes, bool utf8) {
  const int cp = platform::ActiveCodePage();
  if (!utf8 && cp != 932 && cp != 65001) return false;
  if (utf8 || cp == 65001) {
    for (size_t k = 0; k < text.size(); ++k) {
      const char16_t c = text[k];
      if (c < 0xD800 || c > 0xDFFF) continue;
      if (c > 0xDBFF || k + 1 == text.size() || text[k + 1] < 0xDC00 || text[k + 1] > 0xDFFF) {
        return false;
      }
      ++k;
    }
    return true;
  }
  return std::count(text.begin(), text.end(), u'?') == std::count(bytes.begin(), bytes.end(), '?');
}

}  // namespace

std::string_view LineStore::Keep(std::u16string_view text) const {
  char* p = side_.Room(3 * text.size() + 1);
  const size_t n = platform::EncodeWtf8(text, p);
  side_.Use(n);
  return std::string_view(p, n);
}

bool LineStore::Plain(size_t i, std::string_view file) const {
  return !platform::HasHighByte(file) && (kept_.empty() || kept_.count(i) == 0);
}

std::u16string LineStore::Text(size_t i, std::string_view file) const {
  std::u16string out;
  if (const auto k = kept_.find(i); k != kept_.end()) {
    platform::AppendWtf8AsUtf16(out, k->second);
  } else if (!platform::HasHighByte(file)) {
    out.assign(file.begin(), file.end());
  } else if (encoding_ == Encoding::kUtf8) {
    platform::AppendFromUtf8(out, file);
  } else {
    platform::AppendFromCodePage(out, file);
  }
  return out;
}

std::string_view LineStore::Bytes(size_t i) const {
  const std::string_view file = FileLine(Line(i));
  if (Plain(i, file)) return file;
  if (const auto k = kept_.find(i); k != kept_.end()) return k->second;
  const std::lock_guard<std::mutex> lock(decodedMutex_);
  if (const auto d = decoded_.find(i); d != decoded_.end()) return d->second;
  const std::string_view wtf8 = Keep(Text(i, file));
  decoded_.emplace(i, wtf8);
  return wtf8;
}

// Storing a line is never done beside reading one; only readers share the
// lock.
void LineStore::Forget(size_t i) {
  if (!kept_.empty()) kept_.erase(i);
  if (!decoded_.empty()) decoded_.erase(i);
}

void LineStore::Resize(size_t n) {
  kept_.erase(kept_.lower_bound(n), kept_.end());
  decoded_.erase(decoded_.lower_bound(n), decoded_.end());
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
  EachFileLine(0, stored_ < size ? stored_ : size,
               [&index](size_t i, std::string_view line) { index[i].line = line.data(); });
  index_.swap(index);
  full_ = true;
  std::vector<const char*>().swap(starts_);
  std::vector<Segment>().swap(segments_);
  stored_ = 0;
  end_ = nullptr;
}

char* LineStore::Room(size_t size, size_t i, size_t bytes) {
  const bool inOrder = i == stored_ && (stored_ == 0 || end_ == text_.Next());
  if (!full_ && !inOrder) ToIndex(size);
  if (full_) return text_.Room(bytes + 2);
  if (i % kGroup == 0 && starts_.size() == starts_.capacity()) {
    starts_.reserve(2 * starts_.size() + kGroup);
  }
  if (segments_.size() == segments_.capacity()) segments_.reserve(2 * segments_.size() + 4);
  // Room for a jump after the line, should the next one need a new slab.
  // The room's pages are readied before the line is written into them.
  const size_t need = bytes + 2 + kJumpBytes;
  const bool newSlab = text_.Left() < need;
  char* const room = text_.Room(need);
  if (newSlab || segments_.empty()) {
    if (!segments_.empty() && i % kGroup != 0) {
      *end_ = '\0';
      std::memcpy(end_ + 1, &room, sizeof room);
    }
    segments_.push_back(Segment{room, room});
  }
  return room;
}

char* LineStore::Reserve(size_t size, size_t i, size_t bytes) {
  char* const room = Room(size, i, bytes);
  pending_ = bytes;
  return room;
}

void LineStore::Commit(size_t i, size_t length) {
  char* p = text_.Take(length + 2);
  p[length] = '\r';
  p[length + 1] = '\n';
  Forget(i);
  if (full_) {
    index_[i] = Entry{p};
    return;
  }
  if (i % kGroup == 0) starts_.push_back(p);  // room made by Room
  ++stored_;
  end_ = p + length + 2;
  segments_.back().end = end_;
}

void LineStore::Put(size_t size, size_t i, std::u16string_view s, bool utf8) {
  bool ascii = true, breaks = false;
  for (const char16_t c : s) {
    ascii = ascii && c < 0x80;
    breaks = breaks || Break(c);
  }
  if (ascii && !breaks) {
    char* p = Room(size, i, s.size());
    for (size_t k = 0; k < s.size(); ++k) p[k] = static_cast<char>(s[k]);
    Commit(i, s.size());
    return;
  }
  // Lines with characters beyond ASCII take the store's encoding, the same
  // for all of them.
  const bool inUtf8 = ascii || encoding_ == Encoding::kNone ? utf8 : encoding_ == Encoding::kUtf8;
  std::string bytes;
  Encode(bytes, s, inUtf8);
  // What may throw comes before the line is stored: its kept text too.
  const bool keep = breaks || (!ascii && !GivesBack(s, bytes, inUtf8));
  std::map<size_t, std::string_view>::node_type kept;
  if (keep) {
    std::map<size_t, std::string_view> one;
    one.emplace(i, Keep(s));
    kept = one.extract(i);
  }
  char* p = Room(size, i, bytes.size());
  std::memcpy(p, bytes.data(), bytes.size());
  Commit(i, bytes.size());  // forgets what line i kept before
  if (keep) kept_.insert(std::move(kept));
  if (!ascii && encoding_ == Encoding::kNone) {
    encoding_ = inUtf8 ? Encoding::kUtf8 : Encoding::kCodePage;
  }
}

constexpr size_t kWriteStep = size_t{256} << 10;

bool LineStore::Write(size_t n, bool utf8, bool direct, size_t pieceLines, const Sink& sink) const {
  const Encoding want = utf8 ? Encoding::kUtf8 : Encoding::kCodePage;
  if (!direct || full_ || (encoding_ != Encoding::kNone && encoding_ != want)) {
    return WriteLines(n, utf8, pieceLines, sink);
  }
  const size_t stored = n < stored_ ? n : stored_;
  if (stored > 0) {
    // The segments up to the end of the last line written.
    const auto last = reinterpret_cast<uintptr_t>(Lf(Find(stored - 1)) + 1);
    for (const Segment& s : segments_) {
      const auto begin = reinterpret_cast<uintptr_t>(s.begin);
      const auto end = reinterpret_cast<uintptr_t>(s.end);
      const bool lastOne = last > begin && last <= end;
      const size_t bytes = (lastOne ? last : end) - begin;
      for (size_t done = 0; done < bytes;) {
        const size_t part = std::min(bytes - done, kWriteStep);
        if (!sink(std::string_view(s.begin + done, part))) return false;
        done += part;
      }
      if (lastOne) break;
    }
  }
  // Empty lines beyond those stored.
  static constexpr char kBreaks[] =
      "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
  for (size_t left = n - stored; left > 0;) {
    const size_t lines = left < 16 ? left : 16;
    if (!sink(std::string_view(kBreaks, 2 * lines))) return false;
    left -= lines;
  }
  return true;
}

bool LineStore::WriteLines(size_t n, bool utf8, size_t pieceLines, const Sink& sink) const {
  const Encoding want = utf8 ? Encoding::kUtf8 : Encoding::kCodePage;
  std::string piece;
  bool ok = true;
  size_t lines = 0;
  EachFileLine(0, n, [&](size_t i, std::string_view file) {
    if (!ok) return;
    if (Plain(i, file) || (encoding_ == want && kept_.count(i) == 0)) {
      piece.append(file);
    } else {
      Encode(piece, Text(i, file), utf8);
    }
    piece.append("\r\n");
    if (++lines % pieceLines == 0) {
      ok = sink(piece);
      piece.clear();
    }
  });
  return ok && (piece.empty() || sink(piece));
}

}  // namespace detail

}  // namespace JwwGaibu
