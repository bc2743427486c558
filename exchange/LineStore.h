// Private: how the output buffer stores its lines. Each line is stored as
// the bytes the exchange file will hold, CR LF included, one after another
// in a page arena, so that a million lines cost no allocation each and the
// file is written from where they lie. Formatted lines (numbers and command
// letters) are ASCII and stored as they come; a text is encoded once, from
// UTF-16 into the file's encoding (UTF-8 or the code page, as known when the
// first text that is not ASCII comes; every later one takes the same). A
// line reads back as the UTF-16 text it was: ASCII as it is, other bytes
// decoded; a text whose bytes could not give it back (a CR, LF or NUL
// blanked, a character the encoding lacks) keeps its text beside.
//
// Lines stored in order, as the S_ commands and SendMem store them, follow
// one another: a line ends at its LF, which no other byte of a line is, and
// the next starts there. Every sixteenth line's start is indexed, half a
// byte a line. Where the lines of a group of sixteen go on in a new slab, a
// NUL and the address of the next line follow the last line in the old one.
// Once a line is stored out of order (the count was set back), the store
// keeps one pointer a line from then on, and the file is written line by
// line.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/PageArena.h"
#include "jwwgaibu/BlockArray.h"
#include "jwwgaibu/LineBuffer.h"

namespace JwwGaibu::detail {

class LineStore {
 public:
  // The encoding the lines' bytes are in.
  enum class Encoding { kNone, kCodePage, kUtf8 };

  // Line i of a buffer of `size` lines as generalized UTF-8 (empty beyond
  // what was stored); valid until the buffer is emptied.
  std::string_view Bytes(size_t i) const;
  // Calls f(Bytes(i)) for every i in [from, to), to <= size, in order, each
  // line read from the one before.
  template <class F>
  void ForEach(size_t from, size_t to, F&& f) const {
    EachFileLine(from, to,
                 [&](size_t i, std::string_view file) { f(Plain(i, file) ? file : Bytes(i)); });
  }

  // The buffer's length becomes n; new lines are empty.
  void Resize(size_t n);
  // Room for line i of a buffer of `size` lines, of at most `bytes` bytes of
  // ASCII without CR, LF and NUL (numbers and command letters), to be written
  // in place and then stored by Commit(i, length). Throws std::bad_alloc
  // with nothing changed.
  char* Reserve(size_t size, size_t i, size_t bytes);
  void Commit(size_t i, size_t length);
  // Stores the text s as line i of a buffer of `size` lines, for a file in
  // UTF-8 (`utf8`) or the code page. Throws std::bad_alloc with the line
  // unchanged.
  void Put(size_t size, size_t i, std::u16string_view s, bool utf8);
  // One pointer a line from here on, for a buffer of `size` lines.
  void IndexEveryLine(size_t size) { ToIndex(size); }

  // Line i as UTF-16 text.
  std::u16string Text(size_t i) const { return Text(i, FileLine(Line(i))); }

  // The file's bytes for lines [0, n), n <= size, each ended by CR LF, for
  // a file in UTF-8 (`utf8`) or the code page, in order to sink(bytes)
  // (false stops). With `direct`, lines in order whose bytes are in that
  // encoding go to it from where they are stored; all others are encoded a
  // piece of `pieceLines` lines at a time. False when the sink refused.
  using Sink = std::function<bool(std::string_view)>;
  bool Write(size_t n, bool utf8, bool direct, size_t pieceLines, const Sink& sink) const;

 private:
  static constexpr size_t kJumpBytes = 1 + sizeof(const char*);
  static constexpr size_t kGroup = 16;  // lines a start of the index

  // The LF that ends the line at p.
  static const char* Lf(const char* p) {
    while (*p != '\n') ++p;
    return p;
  }
  // The bytes of the line at p, without its CR LF.
  static std::string_view FileLine(const char* p) {
    if (p == nullptr) return {};
    return std::string_view(p, static_cast<size_t>(Lf(p) - p) - 1);
  }
  // The line stored after the one at p, of the same group.
  static const char* After(const char* p) {
    const char* next = Lf(p) + 1;
    if (*next == '\0') std::memcpy(&next, next + 1, sizeof next);
    return next;
  }
  // Line i < stored_ of a buffer in order: from the start of its group.
  const char* Find(size_t i) const {
    const char* p = starts_[i / kGroup];
    for (size_t k = i % kGroup; k > 0; --k) p = After(p);
    return p;
  }
  const char* Line(size_t i) const {
    if (full_) return i < index_.size() ? index_[i].line : nullptr;
    return i < stored_ ? Find(i) : nullptr;
  }
  // Calls f(i, file bytes of line i) for i in [from, to), in order.
  template <class F>
  void EachFileLine(size_t from, size_t to, F&& f) const {
    size_t i = from;
    if (full_) {
      for (; i < to; ++i) f(i, FileLine(i < index_.size() ? index_[i].line : nullptr));
      return;
    }
    const size_t stored = to < stored_ ? to : stored_;
    if (i < stored) {
      const char* p = Find(i);
      for (;;) {
        f(i, FileLine(p));
        if (++i == stored) break;
        p = i % kGroup == 0 ? starts_[i / kGroup] : After(p);
      }
    }
    for (i = i > stored ? i : stored; i < to; ++i) f(i, std::string_view());
  }
  // Whether line i's file bytes are its generalized UTF-8 as well.
  bool Plain(size_t i, std::string_view file) const;
  // The text of line i whose file bytes are `file`, as UTF-16.
  std::u16string Text(size_t i, std::string_view file) const;
  // From lines in order to one pointer a line.
  void ToIndex(size_t size);
  // Room for `bytes` and its CR LF, for line i.
  char* Room(size_t size, size_t i, size_t bytes);
  bool WriteLines(size_t n, bool utf8, size_t pieceLines, const Sink& sink) const;
  void Forget(size_t i);  // what was kept or decoded for line i

  struct Entry {
    const char* line = nullptr;  // nullptr: an empty line
  };
  struct Segment {
    const char* begin;
    const char* end;
  };
  // In order: lines [0, stored_) follow one another; starts_[k] is line
  // 16k, end_ where line stored_ is to start; segments_ the stretches of
  // the arena that they fill, in order.
  size_t stored_ = 0;
  std::vector<const char*> starts_;
  std::vector<Segment> segments_;
  char* end_ = nullptr;
  // Out of order: the line of every index.
  bool full_ = false;
  BlockArray<Entry> index_;
  PageArena text_{size_t{8} << 10};
  size_t pending_ = 0;  // of the line being written, between Reserve and Commit
  Encoding encoding_ = Encoding::kNone;
  // Texts that their bytes do not give back, by line, and the generalized
  // UTF-8 of lines whose bytes are not, once asked for; their bytes lie in
  // side_, which keeps them until the buffer is emptied.
  std::map<size_t, std::string_view> kept_;
  mutable std::mutex decodedMutex_;
  mutable std::map<size_t, std::string_view> decoded_;
  mutable PageArena side_{size_t{4} << 10};
  std::string_view Keep(std::u16string_view text) const;  // its generalized UTF-8, in side_
};

}  // namespace JwwGaibu::detail

// The store behind a LineBuffer.
struct JwwGaibu::LineBuffer::Store : detail::LineStore {};
