/*
 * Checks that the settings a surface derives from a parsed configuration stand on their own. The
 * tests build a record from command-line style arguments, derive from it through init, and then
 * look at defaults, at values outliving the record, at values surviving a move and at failed
 * allocations. Counting and failing allocators show that what init takes is given back on both the
 * good and the failing path.
 */
#include "surface/DerivedConfig.h"

#include <gtest/gtest.h>

#include "config/Config.h"
#include "support/ConfigTesting.h"
#include "support/TestAllocators.h"

namespace nimbrel::surface {
namespace {

using nimbrel::testing::configFromArgs;
using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;

TEST(DerivedConfig, ADefaultRecordGivesTheBuiltInLinkAndTheClipboardDefaults) {
  const auto config = configFromArgs({});
  const DerivedConfig derived = *DerivedConfig::init(heapAllocator(), *config);
  EXPECT_TRUE(derived.clipboard_codepoint_map.empty());
  EXPECT_TRUE(derived.clipboard_trim_trailing_spaces);
  EXPECT_EQ(derived.copy_on_select, config::CopyOnSelect::true_);
  ASSERT_EQ(derived.links.size(), 1u);
  const Link& link = derived.links[0];
  EXPECT_EQ(link.action, LinkAction::open);
  EXPECT_TRUE(link.highlight.requires_mods);
  EXPECT_EQ(link.highlight.mods, (input::Mods{input::Mods::super}));
  // The match is a pair of offsets with the end exclusive: "see " takes 0 to 3, the 19 characters
  // of the address start at 4 and end before 23, so the comma at 23 stays out of the link.
  EXPECT_EQ(link.regex.search("see https://example.com, ok", 0, 100'000), (oni::Regex::Match{4, 23}));
}

TEST(DerivedConfig, CopiesTheValuesOutOfTheRecord) {
  CountingAllocator allocator;
  {
    std::optional<DerivedConfig> derived;
    {
      // The map entries cover both kinds of replacement, a single code point (U+002D is '-') and a
      // text. The empty link value clears the list, the built-in link included.
      const auto config = configFromArgs({"--clipboard-codepoint-map=U+2500-U+2501=U+002D",
                                          "--clipboard-codepoint-map=U+03A3=SUM", "--copy-on-select=clipboard",
                                          "--clipboard-trim-trailing-spaces=false", "--link="});
      derived.emplace(*DerivedConfig::init(allocator, *config));
    }
    EXPECT_FALSE(derived->clipboard_trim_trailing_spaces);
    EXPECT_EQ(derived->copy_on_select, config::CopyOnSelect::clipboard);
    EXPECT_TRUE(derived->links.empty());
    ASSERT_EQ(derived->clipboard_codepoint_map.size(), 2u);
    const auto& [first, last, replacement] = derived->clipboard_codepoint_map[0];
    EXPECT_EQ(first, U'\u2500');
    EXPECT_EQ(last, U'\u2501');
    EXPECT_EQ(std::get<char32_t>(replacement), U'-');
    // The record is gone: the text is the derived configuration's own copy.
    EXPECT_EQ(std::get<std::string_view>(derived->clipboard_codepoint_map[1].replacement), "SUM");
  }
  // Read only after the inner scope has destroyed the derived configuration, so a block it failed
  // to give back would still count here.
  EXPECT_EQ(allocator.live_bytes, 0u);
}

// Each setting a typed key reads, away from its default, through a move.
TEST(DerivedConfig, KeepsTheTypingSettingsThroughAMove) {
  const auto config = configFromArgs({"--mouse-hide-while-typing", "--vt-kam-allowed", "--selection-clear-on-typing=false",
                                      "--scroll-to-bottom=no-keystroke", "--link-previews=osc8",
                                      "--macos-option-as-alt=left"});
  DerivedConfig derived = *DerivedConfig::init(heapAllocator(), *config);
  // Only the moved-to object is read from here on, so a field left out of the move would show its
  // default and fail.
  const DerivedConfig moved(std::move(derived));
  EXPECT_TRUE(moved.mouse_hide_while_typing);
  EXPECT_TRUE(moved.vt_kam_allowed);
  EXPECT_FALSE(moved.selection_clear_on_typing);
  EXPECT_FALSE(moved.scroll_to_bottom_on_keystroke);
  EXPECT_EQ(moved.link_previews, config::LinkPreviews::osc8);
  EXPECT_EQ(moved.macos_option_as_alt, config::MacosOptionAsAlt::left);
}

TEST(DerivedConfig, RunningOutOfMemoryLeavesNothing) {
  const auto config = configFromArgs({"--clipboard-codepoint-map=U+03A3=SUM"});
  // Refuses the first allocation, then the second, and so on, with a fresh allocator each round.
  // The loop ends at the first round in which nothing was refused, when all of init's allocations
  // have had their turn.
  for (std::size_t fail_at = 1;; ++fail_at) {
    FailingAllocator allocator(fail_at);
    {
      Result<DerivedConfig> derived = DerivedConfig::init(allocator, *config);
      if (!allocator.failed()) {
        ASSERT_TRUE(derived);
        break;
      }
      EXPECT_EQ(derived.error(), Error::OutOfMemory);
    }
    EXPECT_EQ(allocator.live_bytes, 0u);
  }
}

}  // namespace
}  // namespace nimbrel::surface
