// Private: the value texts of the echo's line, circle and arc commands,
// formatted ahead on a worker thread. The worker walks those entities in the
// order the echo will send them and formats each one's values as SendValues
// does; the echo takes the texts in that order. Lines are always formatted
// ahead; circles and arcs only in stretches where the echo has kept the
// worker waiting, so that the work is shared as the two threads' speeds
// allow. A text that is not there (left to the echo, asked for out of order,
// or after the worker stopped) the caller formats itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "exchange/Worker.h"
#include "jwwgaibu/JwwGaibu.h"

namespace JwwGaibu {

class LineTexts {
 public:
  // `next` gives each line, circle or arc to be sent, in order (its kind and
  // its index into that kind's array), and false after the last; it runs on
  // the worker, which reads the model while the echo writes only the output
  // buffer and the writer's state. The texts are offered to g's resend
  // routines while this object lives.
  LineTexts(TJGdata& g, std::function<bool(TJwwEntNo&)> next);
  ~LineTexts();  // stops the worker
  LineTexts(const LineTexts&) = delete;
  LineTexts& operator=(const LineTexts&) = delete;

  // The values of entity `no` of kind `kind`, when it is the next one the
  // worker walked and the worker formatted it.
  bool Take(int32_t kind, int32_t no, std::string_view& text);

  // Echoes with fewer index entries than this format every line themselves.
  static size_t MinEntries();

 private:
  struct Block;
  void Format();
  void NextBlock();

  TJGdata& g_;
  std::function<bool(TJwwEntNo&)> next_;
  std::unique_ptr<Block[]> ring_;
  size_t formatted_ = 0;  // blocks the worker has filled
  size_t taken_ = 0;      // blocks the echo has used up
  bool done_ = false;     // the worker has filled its last block
  // The echo's side: the block in use (number taken_), its next entry, and
  // whether texts are still taken from the worker.
  Block* block_ = nullptr;
  size_t pos_ = 0;
  bool ahead_ = true;
  size_t used_ = 0;  // texts taken
  Worker worker_;    // last: stopped before the blocks go
};

namespace detail {
// MinEntries (default 16384); tests lower it. Returns the previous value.
size_t SetLineTextsMinEntries(size_t entries);
// When the worker formats circles and arcs: where the echo kept it waiting
// (the default), always or never; tests choose. Returns the previous value.
enum class LineTextsShare { kWhenAhead, kAlways, kNever };
LineTextsShare SetLineTextsShare(LineTextsShare share);
// Texts taken from every LineTexts destroyed so far.
size_t LineTextsUsed();
}  // namespace detail

}  // namespace JwwGaibu
