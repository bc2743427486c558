// Private: the value texts of the echo's line commands, formatted ahead on a
// worker thread. The worker walks the lines in the order the echo will send
// them and formats each one's four values as SendValues does; the echo takes
// the texts in that order. A text that is not there (asked for out of order,
// or after the worker stopped) the echo formats itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "exchange/Worker.h"
#include "jwwgaibu/JwwGaibu.h"

namespace JwwGaibu {

struct TJGdata::LineTexts {
  // `next` gives the index into g.EntLine of each line to be sent, in order,
  // and false after the last; it runs on the worker, which reads the model
  // while the echo writes only the output buffer and the writer's state.
  LineTexts(TJGdata& g, std::function<bool(int32_t&)> next);
  ~LineTexts();  // stops the worker
  LineTexts(const LineTexts&) = delete;
  LineTexts& operator=(const LineTexts&) = delete;

  // The values of EntLine[no], when it is the next line the worker formatted.
  bool Take(int32_t no, std::string_view& text);

  // Echoes with fewer index entries than this format every line themselves.
  static size_t MinEntries();

 private:
  struct Block;
  void Format();
  void NextBlock();

  TJGdata& g_;
  std::function<bool(int32_t&)> next_;
  const size_t entries_;  // lines a block holds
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
// MinEntries (default 16384) and the lines of a block (default 2048); tests
// lower them so that small echoes go through the worker and its ring.
// Return the previous value.
size_t SetLineTextsMinEntries(size_t entries);
size_t SetLineTextsBlock(size_t lines);
// Texts taken from the worker by every echo so far.
size_t LineTextsUsed();
}  // namespace detail

}  // namespace JwwGaibu
