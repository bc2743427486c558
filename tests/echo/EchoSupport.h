// Shared by the echo tests: buffer lines as UTF-8, a scripted Escape key, the
// straightforward two-pass reference echo and a generator of curve-rich models.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"
#include "platform/Platform.h"

namespace echo_test {

using JwwGaibu::TJGdata;
using Lines = std::vector<std::string>;

// The eight echo arguments a1..a8.
using Overrides = std::array<int32_t, 8>;
constexpr Overrides kKeepAll = {-1, -1, -1, -1, -1, -1, -1, 0};

std::string U8(std::u16string_view s);
std::u16string U16(std::string_view utf8);

// Buffer lines from position `from` on, as UTF-8.
Lines Output(const TJGdata& g, int32_t from = 0);

void EntAll(TJGdata& g, const Overrides& o);
void EntAllp(TJGdata& g, const Overrides& o);

// Escape key script: polls are counted, and the key is held down from poll
// number `press_at` on (1-based; 0 never). Installed for the lifetime of the
// object, the previous probe restored afterwards.
class EscapeScript {
 public:
  explicit EscapeScript(int press_at = 0);
  ~EscapeScript();
  EscapeScript(const EscapeScript&) = delete;
  EscapeScript& operator=(const EscapeScript&) = delete;
  static int polls();
  static void Reset(int press_at);

 private:
  platform::KeyProbe previous_;
};

// Reference echo: the two-pass algorithm exactly as stated, with the forward
// scan per curve line and the full index scan per curve number, built from
// the public commands only. The one change: an entity that its command does
// not write sends no "z" lines, which the host would give to the next entity.
void ReferenceEntAll(TJGdata& g, const Overrides& o);
void ReferenceEntAllp(TJGdata& g, const Overrides& o);

// Shape of a generated model.
struct ModelShape {
  uint32_t seed;
  int entities;       // index entries
  int curve_percent;  // share of lines that get a curve number
  int largest_curve;  // curve numbers are drawn from 1..largest_curve
  int gap_every;      // curve numbers divisible by it are never used (0: no gaps)
  int zero_percent;   // share of curve lines made zero-length
  bool sparse;        // curve numbers: a dozen drawn from 1..20000 instead
};

// Builds a model with every kind, blocks and unknown index kinds, attributes
// drawn from small sets (so that suppression happens), curve lines scattered
// through the index, gaps, one-line curves and zero-length lines.
void BuildModel(TJGdata& g, const ModelShape& shape);

// Appends a block record and its index entry (no adder exists for blocks).
void AddBlock(TJGdata& g, double x, double y, std::u16string_view name);

// A fresh directory under the system's temporary directory, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::u16string File(const char* name) const { return (path_ / name).u16string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace echo_test
