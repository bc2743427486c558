// Value texts formatted ahead: a ring of three blocks, each the packed texts
// of up to kEntries entities, filled by the worker and used up by the echo.
#include "exchange/LineTexts.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <utility>

#include "exchange/Writer.h"
#include "jwwgaibu/MyFunc.h"

namespace JwwGaibu {

namespace {

constexpr size_t kRing = 3;
constexpr size_t kEntries = 2048;
constexpr size_t kValueMax = MyFunc::kFloatTextMax + 1;  // a value and its blank
constexpr size_t kTextBytes = kEntries * 4 * kValueMax;  // room for four values each
constexpr size_t kItemMax = 7 * kValueMax;               // an arc's seven
constexpr uint32_t kNotFormatted = UINT32_MAX;           // left to the echo

std::atomic<size_t> minEntries{16384};
std::atomic<int> shareSetting{static_cast<int>(detail::LineTextsShare::kWhenAhead)};
std::atomic<size_t> usedTotal{0};

}  // namespace

struct LineTexts::Block {
  struct Entry {
    int32_t kind;
    int32_t no;
    uint32_t length;
  };
  std::unique_ptr<Entry[]> entries{new Entry[kEntries]};
  std::unique_ptr<char[]> text{new char[kTextBytes]};
  size_t count = 0;
  size_t used = 0;  // bytes of text
  size_t read = 0;  // bytes of text the echo has taken
};

LineTexts::LineTexts(TJGdata& g, std::function<bool(TJwwEntNo&)> next)
    : g_(g), next_(std::move(next)), ring_(new Block[kRing]) {
  if (!worker_.Start([this] { Format(); })) return;  // no thread: the echo formats every line
  g_.lineTexts_ = this;
}

LineTexts::~LineTexts() {
  if (g_.lineTexts_ == this) g_.lineTexts_ = nullptr;
  worker_.Stop();
  usedTotal += used_;
}

size_t LineTexts::MinEntries() {
  return minEntries;
}

void LineTexts::Format() {
  const size_t lines = g_.EntLine.size(), circles = g_.EntCirc.size(), arcs = g_.EntArc.size();
  const auto share = static_cast<detail::LineTextsShare>(shareSetting.load());
  // The text of the last line's end point, in the block before at the
  // latest, which is rewritten only two blocks on.
  const char* endText = nullptr;
  size_t endLength = 0;
  uint64_t endX = 0, endY = 0;
  for (size_t b = 0;; ++b) {
    bool others = share == detail::LineTextsShare::kAlways;  // circles and arcs too
    {
      std::unique_lock lock(worker_.mutex);
      // A full ring means the echo is the slower side: this block takes
      // work off it.
      if (share == detail::LineTextsShare::kWhenAhead) others = b - taken_ >= kRing;
      worker_.changed.wait(lock, [&] { return b - taken_ < kRing || worker_.stop; });
      if (worker_.stop) return;
    }
    Block& block = ring_[b % kRing];
    block.count = block.used = block.read = 0;
    bool last = false;
    while (block.count < kEntries && block.used + kItemMax <= kTextBytes) {
      TJwwEntNo item;
      if (!next_(item)) {
        last = true;
        break;
      }
      // The caller named records of the arrays only; an index beyond one
      // ends the texts, and the echo formats the rest.
      const auto no = static_cast<size_t>(item.no);
      const size_t records = item.yn == kEntLine     ? lines
                             : item.yn == kEntCircle ? circles
                             : item.yn == kEntArc    ? arcs
                                                     : 0;
      if (item.no < 0 || no >= records) {
        last = true;
        break;
      }
      if (item.yn != kEntLine && !others) {
        block.entries[block.count++] = {item.yn, item.no, kNotFormatted};
        continue;
      }
      char* const out = block.text.get() + block.used;
      char* p = out;
      if (item.yn == kEntLine) {
        const TJwwEntLine& e = g_.EntLine[no];
        // A line that starts where the line before ended, as in a polyline,
        // takes that point's text.
        if (endText != nullptr && std::bit_cast<uint64_t>(e.x1) == endX &&
            std::bit_cast<uint64_t>(e.y1) == endY) {
          std::memcpy(p, endText, endLength);
          p += endLength;
        } else {
          p += WriteValueLine(p, u"", {e.x1, e.y1});
        }
        *p++ = ' ';
        endText = p;
        endLength = WriteValueLine(p, u"", {e.x2, e.y2});
        p += endLength;
        endX = std::bit_cast<uint64_t>(e.x2);
        endY = std::bit_cast<uint64_t>(e.y2);
      } else if (item.yn == kEntCircle) {
        const TJwwEntCircle& e = g_.EntCirc[no];
        p += WriteValueLine(p, u"", {e.cx, e.cy, e.cr});
      } else {
        const TJwwEntArc& e = g_.EntArc[no];
        p += WriteValueLine(p, u"", {e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka});
      }
      const auto n = static_cast<size_t>(p - out);
      block.entries[block.count++] = {item.yn, item.no, static_cast<uint32_t>(n)};
      block.used += n;
    }
    {
      std::lock_guard lock(worker_.mutex);
      formatted_ = b + 1;
      done_ = last;
    }
    worker_.changed.notify_all();
    if (last) return;
  }
}

bool LineTexts::Take(int32_t kind, int32_t no, std::string_view& text) {
  while (ahead_ && (block_ == nullptr || pos_ == block_->count)) NextBlock();
  if (!ahead_) return false;
  const Block::Entry& entry = block_->entries[pos_];
  if (entry.no != no || entry.kind != kind) {
    ahead_ = false;  // asked out of order: the echo formats from here on
    worker_.Stop();
    return false;
  }
  ++pos_;
  if (entry.length == kNotFormatted) return false;  // left to the echo, in order
  ++used_;
  text = std::string_view(block_->text.get() + block_->read, entry.length);
  block_->read += entry.length;
  return true;
}

// Hands the used-up block back to the worker and waits for the next one.
void LineTexts::NextBlock() {
  std::unique_lock lock(worker_.mutex);
  if (block_ != nullptr) {
    ++taken_;
    worker_.changed.notify_all();
  }
  block_ = nullptr;
  pos_ = 0;
  worker_.changed.wait(lock, [&] { return formatted_ > taken_ || done_; });
  if (formatted_ == taken_) {
    ahead_ = false;  // the worker is done and every text was taken
    return;
  }
  block_ = &ring_[taken_ % kRing];
}

namespace detail {
size_t SetLineTextsMinEntries(size_t entries) {
  return minEntries.exchange(entries);
}
LineTextsShare SetLineTextsShare(LineTextsShare share) {
  return static_cast<LineTextsShare>(shareSetting.exchange(static_cast<int>(share)));
}
size_t LineTextsUsed() {
  return usedTotal;
}
}  // namespace detail

}  // namespace JwwGaibu
