// A read error injected part-way through a file: what the model must look
// like after it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ModelCompare.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/Platform.h"

namespace JwwGaibu::readertest {

// Reads through the platform layer fail once `after` more bytes are read.
struct FailingReads {
  explicit FailingReads(int64_t after) { platform::hooks::FailReadsAfter(after); }
  ~FailingReads() { platform::hooks::FailReadsAfter(-1); }
  FailingReads(const FailingReads&) = delete;
  FailingReads& operator=(const FailingReads&) = delete;
};

// A model holding `before` (a UTF-8 file) reads `path` with reads failing
// after `offset` bytes: OpenTempFile fails and leaves it as `want`, and then
// reads the file whole into `whole`'s model.
inline void ExpectReadErrorKeepsTheModel(const std::u16string& before, const std::u16string& path,
                                         int64_t offset, TJGdata& want, TJGdata& whole) {
  SCOPED_TRACE(offset);
  TJGdata g;
  ASSERT_TRUE(g.OpenTempFile(before));
  ASSERT_TRUE(g.MojiCode);
  bool read = true;
  {
    FailingReads failing(offset);
    read = g.OpenTempFile(path);
  }
  EXPECT_FALSE(read);
  EXPECT_FALSE(g.MojiCode);
  test::ExpectSameModel(want, g);
  test::ExpectConsistent(g);
  // The cut-back arrays take the file as if it had never been tried.
  ASSERT_TRUE(g.OpenTempFile(path));
  test::ExpectSameModel(whole, g);
}

}  // namespace JwwGaibu::readertest
