// Line texts formatted ahead: a ring of three blocks, each the packed texts
// of up to a block's lines, filled by the worker and used up by the echo.
#include "exchange/LineTexts.h"

#include <atomic>
#include <utility>

#include "exchange/Writer.h"
#include "jwwgaibu/MyFunc.h"

namespace JwwGaibu {

namespace {

constexpr size_t kRing = 3;
constexpr size_t kLineMax = 4 * (MyFunc::kFloatTextMax + 1);  // four values and blanks

std::atomic<size_t> minEntries{16384};
std::atomic<size_t> blockLines{2048};
std::atomic<size_t> usedTotal{0};

}  // namespace

struct TJGdata::LineTexts::Block {
  struct Entry {
    int32_t no;
    uint32_t length;
  };
  void Allocate(size_t lines) {
    entries.reset(new Entry[lines]);
    text.reset(new char[lines * kLineMax]);
  }
  std::unique_ptr<Entry[]> entries;
  std::unique_ptr<char[]> text;
  size_t count = 0;
  size_t read = 0;  // bytes of text the echo has taken
};

TJGdata::LineTexts::LineTexts(TJGdata& g, std::function<bool(int32_t&)> next)
    : g_(g), next_(std::move(next)), entries_(blockLines), ring_(new Block[kRing]) {
  for (size_t k = 0; k < kRing; ++k) ring_[k].Allocate(entries_);
  if (!worker_.Start([this] { Format(); })) return;  // no thread: the echo formats every line
  g_.lineTexts_ = this;
}

TJGdata::LineTexts::~LineTexts() {
  if (g_.lineTexts_ == this) g_.lineTexts_ = nullptr;
  worker_.Stop();
  usedTotal += used_;
}

size_t TJGdata::LineTexts::MinEntries() {
  return minEntries;
}

void TJGdata::LineTexts::Format() {
  const size_t lines = g_.EntLine.size();
  for (size_t b = 0;; ++b) {
    {
      std::unique_lock lock(worker_.mutex);
      worker_.changed.wait(lock, [&] { return b - taken_ < kRing || worker_.stop; });
      if (worker_.stop) return;
    }
    Block& block = ring_[b % kRing];
    block.count = block.read = 0;
    char* p = block.text.get();
    bool last = false;
    while (block.count < entries_) {
      int32_t no;
      // The caller names lines of the array only; an index beyond ends the
      // texts, and the echo formats the rest.
      if (!next_(no) || no < 0 || static_cast<size_t>(no) >= lines) {
        last = true;
        break;
      }
      const TJwwEntLine& e = g_.EntLine[static_cast<size_t>(no)];
      const size_t n = WriteValueLine(p, u"", {e.x1, e.y1, e.x2, e.y2});
      block.entries[block.count++] = {no, static_cast<uint32_t>(n)};
      p += n;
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

bool TJGdata::LineTexts::Take(int32_t no, std::string_view& text) {
  while (ahead_ && (block_ == nullptr || pos_ == block_->count)) NextBlock();
  if (!ahead_) return false;
  const Block::Entry& entry = block_->entries[pos_];
  if (entry.no != no) {
    ahead_ = false;  // asked out of order: the echo formats from here on
    worker_.Stop();
    return false;
  }
  ++pos_;
  ++used_;
  text = std::string_view(block_->text.get() + block_->read, entry.length);
  block_->read += entry.length;
  return true;
}

// Hands the used-up block back to the worker and waits for the next one.
void TJGdata::LineTexts::NextBlock() {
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
size_t SetLineTextsBlock(size_t lines) {
  return blockLines.exchange(lines < 1 ? 1 : lines);
}
size_t LineTextsUsed() {
  return usedTotal;
}
}  // namespace detail

}  // namespace JwwGaibu
