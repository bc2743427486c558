// The processors a worker may use: the process's affinity, not the machine's
// count, and the test hook that stands in for it.
#include <gtest/gtest.h>

#include "OneProcessor.h"
#include "Scoped.h"
#include "platform/Platform.h"

namespace {

TEST(Processors, TheAffinityCountsNotTheMachine) {
  const int all = platform::UsableProcessors();
  ASSERT_GE(all, 1);
  {
    const OneProcessor one;
    ASSERT_TRUE(one.Limited());
    EXPECT_EQ(platform::UsableProcessors(), 1);
  }
  EXPECT_EQ(platform::UsableProcessors(), all);
}

TEST(Processors, TheHookStandsInUntilSetBackToZero) {
  const int all = platform::UsableProcessors();
  {
    const Scoped<int> two(platform::hooks::SetUsableProcessors, 2);
    EXPECT_EQ(platform::UsableProcessors(), 2);
    const OneProcessor one;
    EXPECT_EQ(platform::UsableProcessors(), 2);
  }
  EXPECT_EQ(platform::UsableProcessors(), all);
  const Scoped<int> none(platform::hooks::SetUsableProcessors, -3);  // taken as 0
  EXPECT_EQ(platform::UsableProcessors(), all);
}

}  // namespace
