#include "terminal/tmux/viewer/CommandQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace nimbrel::terminal::tmux::viewer {
namespace {

std::vector<std::uint64_t> ids(const CommandQueue& queue) {
  std::vector<std::uint64_t> out;
  for (std::size_t i = 0; i < queue.size(); ++i) out.push_back(queue[i].id);
  return out;
}

// Room is made exactly: the block becomes what is held plus what is asked,
// never rounded or doubled, and the oldest entry stays first.
TEST(CommandQueue, GrowsToExactlyWhatIsAskedInOrder) {
  struct Step {
    std::size_t pop;   // entries taken off first
    std::size_t push;  // then room made for, and pushed
    std::size_t capacity;
  };
  const Step steps[] = {
      {0, 4, 8},   // fits the first block
      {3, 6, 8},   // wraps around the block's end: 1 + 6
      {0, 2, 9},   // 7 + 2 > 8
      {0, 1, 10},  // one more
      {10, 1, 10},
  };
  CommandQueue queue = *CommandQueue::init(heapAllocator());
  EXPECT_EQ(queue.capacity(), CommandQueue::initial_capacity);
  std::vector<std::uint64_t> model;
  std::uint64_t next_id = 0;
  for (const Step& step : steps) {
    for (std::size_t i = 0; i < step.pop; ++i) {
      ASSERT_EQ(queue.front().id, model.front());
      queue.pop();
      model.erase(model.begin());
    }
    ASSERT_TRUE(queue.ensureRoom(step.push));
    for (std::size_t i = 0; i < step.push; ++i) {
      queue.push(Command::paneVisible(next_id, false));
      model.push_back(next_id++);
    }
    EXPECT_EQ(queue.capacity(), step.capacity);
    EXPECT_EQ(ids(queue), model);
  }
}

}  // namespace
}  // namespace nimbrel::terminal::tmux::viewer
