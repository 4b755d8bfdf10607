/*
 * Tests that a cloned set equals its source, outlives it and its texts, and reports a failed
 * allocation as OutOfMemory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Arena.h"
#include "input/Set.h"
#include "input/SetIntegrity.h"
#include "input/TestSets.h"
#include "support/TestAllocators.h"

namespace nimbrel::input::Binding {
namespace {

using nimbrel::testing::FailingAllocator;
using testing::describe;

// The order matters: both chain entries extend the d binding before them to three actions, and the
// two ctrl+x sequences share a leader.
constexpr std::string_view bindings[] = {
    "ctrl+a=text:one",  "global:ctrl+b=new_tab", "ctrl+x>ctrl+y>z=csi:2J", "ctrl+x>q=quit", "d=esc:d",
    "chain=text:again", "chain=reset",           "performable:super+c=copy_to_clipboard",
    "unconsumed:e=text:one",
};

TEST(SetClone, IsEqualAndOutlivesTheSetAndItsTexts) {
  config::Arena arena;
  std::vector<std::string> lines;
  std::optional<Set> copy;
  {
    // The parsed actions' texts point into these strings.
    std::vector<std::string> texts(std::begin(bindings), std::end(bindings));
    Set original(heapAllocator());
    for (const std::string& text : texts) ASSERT_TRUE(original.parseAndPut(text)) << text;
    lines = describe(original);
    copy.emplace(*original.clone(arena));
    EXPECT_TRUE(copy->eql(original));
    // An action in the copy that still pointed into these strings would now read '#' and change
    // its line in describe.
    for (std::string& text : texts) std::ranges::fill(text, '#');
  }
  // The lines include the reverse maps, which eql does not compare.
  EXPECT_EQ(describe(*copy), lines);
  EXPECT_EQ(checkIntegrity(*copy), std::nullopt);
  EXPECT_EQ(copy->chainParent(), std::nullopt);
}

TEST(SetClone, RunningOutOfMemoryAnywhereFailsCleanly) {
  Set original(heapAllocator());
  for (const std::string_view text : bindings) ASSERT_TRUE(original.parseAndPut(text));
  // Enough bindings that the arena asks for several chunks.
  for (char32_t c = 0x4E00; c < 0x4E00 + 300; ++c) {
    ASSERT_TRUE(original.putFlags({c, {}}, Action::make<ActionTag::goto_tab>(c), {}));
  }
  std::size_t failures = 0;
  // Each round moves the failure one allocation further, until clone succeeds without reaching it.
  for (std::size_t fail_at = 1;; ++fail_at) {
    FailingAllocator upstream(fail_at);
    config::Arena arena(upstream);
    const Result<Set> copy = original.clone(arena);
    if (copy) {
      EXPECT_FALSE(upstream.failed());
      EXPECT_TRUE(copy->eql(original));
      break;
    }
    EXPECT_EQ(copy.error(), Error::OutOfMemory);
    ++failures;
  }
  // Guards against a loop that ends too early: at least three rounds must have failed.
  EXPECT_GT(failures, 2u);
}

}  // namespace
}  // namespace nimbrel::input::Binding
