/*
 * Calls the surface's reporting methods on a TestSurface and checks what arrives at the
 * application, which s.runtime plays by recording each action with its tag, target, surface and
 * strings. Initial size, key tables, titles and notifications are covered, along with what the
 * surface itself keeps afterwards. The failing-title test first runs its setup once to count
 * allocations, then repeats it with an allocator that gives out at the next one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "support/TestAllocators.h"
#include "surface/RuntimeSenders.h"
#include "surface/TestSurface.h"
#include "terminal/TestScreen.h"

namespace nimbrel::surface {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using nimbrel::testing::RecordedAction;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Both the quotient and its sum with the padding are held to this value.
constexpr std::uint32_t largest = std::numeric_limits<std::uint32_t>::max();

// Covers the raised minimums, the rounding, and both ends at which the conversion is held.
TEST(InitialSize, IsTheConfiguredGridInPoints) {
  const struct {
    const char* reason;
    const char* height;
    const char* width;
    ContentScale scale;
    // Without a value, no action may be raised.
    std::optional<nimbrel_action_initial_size_s> expected;
  } cases[] = {
      // 10 columns of 10 px over scale 2, plus 3 + 5; 4 rows of 20 px over
      // 1.5 is 53.3, rounded up, plus 7 + 11.
      {"2 rows and 5 columns count as 4 and 10", "2", "5", {2, 1.5}, {{58, 72}}},
      {"as configured", "30", "100", {1, 1}, {{1008, 618}}},
      {"no height configured", "0", "100", {1, 1}, std::nullopt},
      {"no width configured", "30", "0", {1, 1}, std::nullopt},
      {"a scale of 0 holds the size at the largest", "30", "100", {0, 1}, {{largest, 618}}},
      {"a negative scale gives 0 and the padding", "30", "100", {-1, 1}, {{8, 618}}},
      {"too many pixels for 32 bits", "30", "4000000000", {1, 1}, {{largest, 618}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    TestSurface s(10, 4, {fmt::format("--window-height={}", c.height), fmt::format("--window-width={}", c.width)});
    // The two axes have different padding sums, 3 + 5 = 8 across and 7 + 11 = 18 down, so adding
    // the wrong pair shows in the result: 100 columns of 10 pixels give 1008, 30 rows of 20 give
    // 618.
    s.surface->size = {.screen_width = 800, .screen_height = 600, .cell_width = 10, .cell_height = 20,
                       .padding_top = 7, .padding_bottom = 11, .padding_right = 5, .padding_left = 3};
    s.surface->content_scale = c.scale;
    s.surface->reportInitialSize();
    const std::vector<RecordedAction> raised = s.runtime.actionsTagged(NIMBREL_ACTION_INITIAL_SIZE);
    // Leaves before raised[0] is read, as the list is empty here.
    if (!c.expected) {
      EXPECT_THAT(raised, IsEmpty());
      continue;
    }
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].target, NIMBREL_TARGET_SURFACE);
    EXPECT_EQ(raised[0].surface, s.handle());
    EXPECT_EQ(raised[0].action.action.initial_size.width, c.expected->width);
    EXPECT_EQ(raised[0].action.action.initial_size.height, c.expected->height);
  }
}

TEST(DeactivateAllKeyTables, WithNoTableActiveDoesNothing) {
  TestSurface s(10, 4);
  EXPECT_FALSE(s.surface->deactivateAllKeyTables());
  EXPECT_THAT(s.runtime.actions, IsEmpty());
}

// The application's answer is not passed on: true means that tables were active, not that the
// action was handled.
TEST(DeactivateAllKeyTables, EmptiesTheStackWhateverTheApplicationAnswers) {
  for (const bool handled : {false, true}) {
    TestSurface s(10, 4);
    s.runtime.handles_actions = handled;
    // The entries hold this set's address. It is destroyed before the surface, by which time the
    // call has emptied the stack.
    const input::Binding::Set table(heapAllocator());
    ASSERT_TRUE(s.surface->key_tables.push({&table, false}));
    ASSERT_TRUE(s.surface->key_tables.push({&table, true}));
    EXPECT_TRUE(s.surface->deactivateAllKeyTables());
    EXPECT_TRUE(s.surface->key_tables.empty());
    // Two tables were pushed, yet a single action stands for both.
    ASSERT_EQ(s.runtime.actions.size(), 1u);
    EXPECT_EQ(s.runtime.actions[0].action.tag, NIMBREL_ACTION_KEY_TABLE);
    EXPECT_EQ(s.runtime.actions[0].action.action.key_table.kind, NIMBREL_KEY_TABLE_DEACTIVATE_ALL);
    EXPECT_EQ(s.runtime.actions[0].surface, s.handle());
  }
}

TEST(SetTitle, CarriesTheCallersTitleAndKeepsACopy) {
  TestSurface s(10, 4);
  // Outlives the string so that the recorded pointer can be compared with it as an address.
  const char* delivered = nullptr;
  {
    const std::string title = "vim README";
    raise<RuntimeActionTag::set_title>(*s.surface, title);
    delivered = title.c_str();
  }
  ASSERT_EQ(s.runtime.actions.size(), 1u);
  EXPECT_EQ(s.runtime.actions[0].action.action.set_title.title, delivered) << "not the copy";
  // The title is destroyed by now, so the recorder must have taken this text during the call.
  EXPECT_THAT(s.runtime.actions[0].texts, ElementsAre("vim README"));
  EXPECT_EQ(s.surface->storedTitle(), "vim README");
  raise<RuntimeActionTag::set_title>(*s.surface, "less");
  EXPECT_EQ(s.surface->storedTitle(), "less");
}

TEST(SetTitle, WhoseCopyFailsStillReachesTheApplicationAndStoresNothing) {
  // Runs the same steps as the test up to the first title, so that its allocations can be counted.
  const auto make = [](Allocator& allocator) {
    TestSurface s(10, 4, {}, allocator);
    raise<RuntimeActionTag::set_title>(*s.surface, "first");
  };
  const std::size_t setup = terminal::allocationsOf(make);
  // The first title still gets its copy; the next allocation, the copy of "second", fails.
  FailingAllocator allocator(setup + 1);
  {
    TestSurface s(10, 4, {}, allocator);
    raise<RuntimeActionTag::set_title>(*s.surface, "first");
    ASSERT_EQ(s.surface->storedTitle(), "first");
    const std::size_t live = allocator.live_bytes;
    raise<RuntimeActionTag::set_title>(*s.surface, "second");
    EXPECT_TRUE(allocator.failed());
    EXPECT_EQ(s.surface->storedTitle(), "") << "a title report then answers with an empty title";
    // storeTitle drops the old title before it copies the new one, so a failed copy leaves none.
    // The size of the literal is 6, five letters and the terminating zero, which the stored copy
    // holds too.
    EXPECT_EQ(allocator.live_bytes, live - std::size("first")) << "the old copy is freed";
    ASSERT_EQ(s.runtime.actions.size(), 2u);
    EXPECT_THAT(s.runtime.actions[1].texts, ElementsAre("second"));
  }
  // Checked after the surface is gone, when each byte it took must have been given back.
  EXPECT_EQ(allocator.live_bytes, 0u);
}

TEST(RuntimeActions, StringsAreTheApplicationsOnlyDuringTheCall) {
  TestSurface s(10, 4);
  {
    const std::string title(100, 't');
    const std::string body(300, 'b');
    // Both strings die with this block, so the comparison below holds only if the recorder copied
    // them while the call ran.
    raise<RuntimeActionTag::desktop_notification>(*s.surface, {title, body});
  }
  ASSERT_EQ(s.runtime.actions.size(), 1u);
  EXPECT_THAT(s.runtime.actions[0].texts, ElementsAre(std::string(100, 't'), std::string(300, 'b')));
}

}  // namespace
}  // namespace nimbrel::surface
