/*
 * Exercises KeyRemapSet through its text form: entries are parsed into a set, and the mappings are
 * compared as written lines, which shows both content and order. Further tests cover the
 * reordering for right-side keys, the per-side summaries, equality without regard to order, and
 * that a rejected entry or a failed allocation changes nothing.
 */
#include "config/KeyRemapSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

using input::Mods;

std::vector<std::string> lines(const KeyRemapSet& set) { return input::testing::formattedEach(set.mappings()); }

// Parses the texts one after another into one set, so later ones can replace or clear what earlier
// ones mapped. The mappings live in the caller's arena, which therefore has to outlive the
// returned set.
KeyRemapSet apply(Arena& arena, std::initializer_list<std::string_view> texts) {
  KeyRemapSet set;
  for (const std::string_view text : texts) EXPECT_TRUE(set.parse(arena, text)) << text;
  return set;
}

// The row with "ctrl=left_super" and then "left_ctrl=right_super" shows replacement in place: left
// ctrl gets the new target but stays first, and right ctrl keeps the old one. "left_option=cmd"
// shows that other names are accepted but written back as alt and super.
TEST(KeyRemapSet, MapsModifierKeys) {
  const struct {
    std::initializer_list<std::string_view> texts;
    std::vector<std::string> expected;
  } cases[] = {
      {{"ctrl=super"}, {"left_ctrl=left_super", "right_ctrl=left_super"}},
      {{"right_alt=left_ctrl"}, {"right_alt=left_ctrl"}},
      {{"left_option=cmd"}, {"left_alt=left_super"}},
      {{"shift=right_control"}, {"left_shift=right_ctrl", "right_shift=right_ctrl"}},
      {{"ctrl=left_super", "left_ctrl=right_super"}, {"left_ctrl=right_super", "right_ctrl=left_super"}},
      {{"ctrl=super", ""}, {}},
      {{"alt=super", "ctrl=shift"},
       {"left_alt=left_super", "right_alt=left_super", "left_ctrl=left_shift", "right_ctrl=left_shift"}},
  };
  for (const auto& c : cases) {
    Arena arena;
    // The first text labels a failure, which works because each row here has at least one.
    EXPECT_EQ(lines(apply(arena, c.texts)), c.expected) << *c.texts.begin();
  }
}

// Right-side sources end up in reverse order because each is moved ahead of those already in
// front; left-side ones keep their order. The rows include a set with no right side and an empty
// one, which must stay as they are.
TEST(KeyRemapSet, RightSideMappingsMoveToTheFrontLastFirst) {
  const struct {
    std::initializer_list<std::string_view> texts;
    std::vector<std::string> expected;
  } cases[] = {
      {{"left_ctrl=super", "right_alt=ctrl", "left_shift=alt", "right_super=alt"},
       {"right_super=left_alt", "right_alt=left_ctrl", "left_ctrl=left_super", "left_shift=left_alt"}},
      {{"right_ctrl=alt", "left_alt=ctrl", "right_shift=super"},
       {"right_shift=left_super", "right_ctrl=left_alt", "left_alt=left_ctrl"}},
      {{"ctrl=super"}, {"right_ctrl=left_super", "left_ctrl=left_super"}},
      {{"left_ctrl=super", "left_alt=shift"}, {"left_ctrl=left_super", "left_alt=left_shift"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    Arena arena;
    KeyRemapSet set = apply(arena, c.texts);
    const KeyRemapSet before = set;
    set.putRightSideFirst();
    EXPECT_EQ(lines(set), c.expected);
    // Holds although the order may have changed, since equality looks only at which mappings
    // exist.
    EXPECT_EQ(set, before);
    EXPECT_EQ(set.leftMapped(), before.leftMapped());
    EXPECT_EQ(set.rightMapped(), before.rightMapped());
  }
}

TEST(KeyRemapSet, NoTextRemovesEveryMapping) {
  Arena arena;
  KeyRemapSet set = apply(arena, {"ctrl=super", "right_alt=shift"});
  ASSERT_TRUE(set.parse(arena, std::nullopt));
  EXPECT_TRUE(set.mappings().empty());
  // The combined bits are zero only if each of the three summaries was reset.
  EXPECT_EQ(set.mapped() | set.leftMapped() | set.rightMapped(), 0);
}

// "ctrl=super" counts for both sides, "right_alt=shift" only for the right and "left_shift=alt"
// only for the left. Targets don't count: super appears in no summary.
TEST(KeyRemapSet, SummarizesTheMappedModifiersBySide) {
  Arena arena;
  const KeyRemapSet set = apply(arena, {"ctrl=super", "right_alt=shift", "left_shift=alt"});
  EXPECT_EQ(set.mapped(), Mods::ctrl | Mods::alt | Mods::shift);
  EXPECT_EQ(set.leftMapped(), Mods::ctrl | Mods::shift);
  EXPECT_EQ(set.rightMapped(), Mods::ctrl | Mods::alt);
}

// Covers unknown modifiers and sides, a missing "=", an empty half, blanks, which are not trimmed,
// and a capital letter. The set starts with a mapping so that an accidental change or clearing
// would show.
TEST(KeyRemapSet, BadEntriesAreInvalidAndChangeNothing) {
  for (const std::string_view text : {"hyper=ctrl", "ctrl", "ctrl=", "=ctrl", "ctrl = super", "middle_ctrl=alt",
                                      "ctrl=caps_lock", "Ctrl=alt"}) {
    Arena arena;
    KeyRemapSet set = apply(arena, {"alt=super"});
    EXPECT_EQ(set.parse(arena, text), fail(Error::InvalidValue)) << text;
    EXPECT_EQ(lines(set), (std::vector<std::string>{"left_alt=left_super", "right_alt=left_super"})) << text;
  }
}

TEST(KeyRemapSet, EveryMappingReadsBackFromItsText) {
  Arena arena;
  const KeyRemapSet set = apply(arena, {"ctrl=super", "right_alt=left_ctrl", "left_shift=right_super"});
  KeyRemapSet reread;
  // Each written line names a side on both ends, so it adds exactly one mapping. Rereading the
  // lines in turn therefore restores the order as well as the content.
  for (const std::string& line : lines(set)) ASSERT_TRUE(reread.parse(arena, line)) << line;
  EXPECT_EQ(reread, set);
  EXPECT_EQ(lines(reread), lines(set));
  EXPECT_EQ(reread.mapped(), set.mapped());
}

TEST(KeyRemapSet, EqualityIgnoresTheOrder) {
  Arena arena;
  EXPECT_EQ(apply(arena, {"left_alt=ctrl", "right_alt=super"}), apply(arena, {"right_alt=super", "left_alt=ctrl"}));
  EXPECT_NE(apply(arena, {"left_alt=ctrl"}), apply(arena, {"left_alt=right_ctrl"}));
  // "alt=ctrl" makes two mappings and "left_alt=ctrl" one of the same two, so a subset must not
  // count as equal.
  EXPECT_NE(apply(arena, {"alt=ctrl"}), apply(arena, {"left_alt=ctrl"}));
}

// "ctrl=super" needs two mappings; when memory runs out neither may remain, and the summary must
// not claim one.
TEST(KeyRemapSet, OutOfMemoryLeavesNoHalfMapping) {
  testing::FailingAllocator upstream(1);
  Arena arena(upstream);
  KeyRemapSet set;
  EXPECT_EQ(set.parse(arena, "ctrl=super"), fail(Error::OutOfMemory));
  EXPECT_TRUE(set.mappings().empty());
  EXPECT_EQ(set.mapped(), 0);
}

}  // namespace
}  // namespace nimbrel::config
