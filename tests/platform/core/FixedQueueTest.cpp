// The in-place queue keeps first-in, first-out order across many turns of its storage.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/FixedQueue.h"

namespace orbitone {
namespace {

TEST(FixedQueue, KeepsOrderFrontAndBackAsItemsPassThroughManyTimesItsCapacity) {
  FixedQueue<int, 4> queue;
  int next = 0;
  int expectedFront = 0;
  // Fill to three, then take one and add one, so the storage wraps at every place.
  for (int i = 0; i < 3; ++i) queue.push_back(next++);
  for (int turn = 0; turn < 11; ++turn) {
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue.front(), expectedFront);
    EXPECT_EQ(queue.back(), next - 1);
    EXPECT_EQ(std::vector<int>(queue.begin(), queue.end()),
              (std::vector<int>{expectedFront, expectedFront + 1, expectedFront + 2}));
    queue.pop_front();
    ++expectedFront;
    queue.push_back(next++);
  }
  queue.push_back(next++);
  EXPECT_TRUE(queue.full());
  EXPECT_TRUE(std::any_of(queue.begin(), queue.end(), [&](int v) { return v == next - 1; }));
  queue.clear();
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(queue.begin(), queue.end());
}

}  // namespace
}  // namespace orbitone
