/*
 * Tests how a grid answers getIndex for a code point, style and presentation, and what its code
 * point cache keeps. The fixture gives the grid a collection with one deferred regular face, so a
 * test can see from the entry's type whether a lookup loaded it. The cases cover cached answers, a
 * sprite, a failed load, growth, exhausted memory and threads racing for one key.
 */
#include "font/SharedGrid.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/FontFixtures.h"
#include "support/TestAllocators.h"

namespace nimbrel::font {
namespace {

using Index = CollectionIndex;
constexpr DesiredSize ten_points{.points = 10, .xdpi = 72, .ydpi = 72};

class SharedGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Collection collection(heapAllocator(), Collection::LoadOptions{.size = ten_points});
    auto font = platform::fonts::Font::open(*system_, testing::fixtureFont("plain"), 0, 12);
    ASSERT_TRUE(font);
    ASSERT_TRUE(collection.addDeferred(DeferredFace{.font = std::move(*font), .variations = {}}, {}));
    ASSERT_TRUE(grid_.init(heapAllocator(), std::move(collection), {}, Metrics{}));
  }
  void TearDown() override { grid_.deinit(heapAllocator()); }

  // The entry holds a Face only after a lookup has needed the font itself; until then it holds the
  // deferred one.
  bool loaded() { return std::holds_alternative<Face>(grid_.resolver().collection().getEntry(Index(Style::regular, 0)).value()->face); }

  std::unique_ptr<platform::fonts::FontSystem> system_ = testing::makeFontSystem();
  SharedGrid grid_;
};

TEST_F(SharedGridTest, StylesAndPresentationsAreSeparateEntries) {
  EXPECT_EQ(grid_.codepoints().capacity(), 512u);
  // Room for the first 128 glyphs without growing.
  EXPECT_GE(grid_.glyphs().available(), 128u);
  EXPECT_EQ(grid_.glyphs().size(), 0u);
  for (auto style : {Style::regular, Style::bold}) {
    for (auto presentation : {std::optional<Presentation>{}, std::optional(Presentation::text)}) {
      EXPECT_EQ(*grid_.getIndex(heapAllocator(), U'A', style, presentation), Index(Style::regular, 0));
    }
  }
  // Two styles times two presentations make four keys, though all four answers are the one regular
  // face.
  EXPECT_EQ(grid_.codepoints().size(), 4u);
  EXPECT_TRUE(loaded());
  // Cached answers, none included, are not resolved again.
  EXPECT_EQ(*grid_.getIndex(heapAllocator(), 0x378, Style::regular, {}), std::nullopt);
  EXPECT_EQ(*grid_.getIndex(heapAllocator(), 0x378, Style::regular, {}), std::nullopt);
  // Four keys for 'A' plus one for 0x378, whose second lookup added nothing.
  EXPECT_EQ(grid_.codepoints().size(), 5u);
}

TEST_F(SharedGridTest, ASpecialIndexLoadsNoFace) {
  EXPECT_EQ(*grid_.getIndex(heapAllocator(), 0x2500, Style::regular, {}), Index::sprite());
  EXPECT_FALSE(loaded());
}

TEST_F(SharedGridTest, AFaceThatFailsToLoadLeavesNoEntry) {
  system_->failNextFaceCreation();
  EXPECT_FALSE(grid_.getIndex(heapAllocator(), U'A', Style::regular, {}));
  EXPECT_EQ(grid_.codepoints().size(), 0u);
  EXPECT_EQ(*grid_.getIndex(heapAllocator(), U'A', Style::regular, {}), Index(Style::regular, 0));
  EXPECT_EQ(grid_.codepoints().size(), 1u);
}

TEST_F(SharedGridTest, GrowsPastItsFirstRoomAndKeepsEveryAnswer) {
  for (char32_t cp = 0x4E00; cp < 0x4E00 + 1000; ++cp) ASSERT_TRUE(grid_.getIndex(heapAllocator(), cp, Style::regular, Presentation::text));
  EXPECT_EQ(grid_.codepoints().size(), 1000u);
  // At 80 % load 1024 slots take only 819 entries, so 1000 entries need at least 2048.
  EXPECT_GE(grid_.codepoints().capacity() * 80 / 100, 1000u);
  for (char32_t cp = 0x4E00; cp < 0x4E00 + 1000; ++cp) {
    EXPECT_NE(grid_.codepoints().find({cp, Style::regular, Presentation::text}), nullptr);
  }
}

TEST_F(SharedGridTest, AFullCacheThatCannotGrowStillAnswersWhatItHolds) {
  testing::FailingAllocator failing(1);
  // Each new key uses up one slot even when no face has the glyph: the 512 slots take 409 keys
  // before the map must grow.
  for (char32_t cp = 0x100; grid_.codepoints().available() > 0; ++cp) {
    ASSERT_TRUE(grid_.getIndex(failing, cp, Style::regular, Presentation::text));
  }
  EXPECT_EQ(*grid_.getIndex(failing, 0x100, Style::regular, Presentation::text), std::nullopt);
  // A key not yet held needs a bigger map, and that allocation fails.
  EXPECT_EQ(grid_.getIndex(failing, U'A', Style::regular, {}).error(), Error::OutOfMemory);
}

TEST_F(SharedGridTest, ThreadsMissingOneKeyMakeOneEntry) {
  std::vector<std::jthread> threads;
  std::vector<std::optional<Index>> answers(4);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    threads.emplace_back([&, i] { answers[i] = *grid_.getIndex(heapAllocator(), U'A', Style::regular, {}); });
  }
  // Destroying a jthread joins it, so the answers are all written before they are read below.
  threads.clear();
  for (const auto& answer : answers) EXPECT_EQ(answer, Index(Style::regular, 0));
  EXPECT_EQ(grid_.codepoints().size(), 1u);
}

}  // namespace
}  // namespace nimbrel::font
