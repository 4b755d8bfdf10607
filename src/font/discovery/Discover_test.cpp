/*
 * Tests discovery and fallback against fixture fonts and a few linked ones. Each test gets its own
 * font system and catalog; discovery results are compared as file paths in ranked order, while the
 * iterator tests open the faces. The fallback tests first build a collection from a discovered
 * face, because the search starts from a face in that collection. Failures are provoked by an
 * allocator that runs out or by making the system refuse its next face, so where that call stands
 * decides which step fails.
 */
#include "font/discovery/Discover.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "font/discovery/DiscoverFallback.h"
#include "font/discovery/Score.h"
#include "support/FontFixtures.h"
#include "support/TestAllocators.h"

namespace nimbrel::font::discovery {
namespace {

using ::testing::ElementsAreArray;
using platform::fonts::FontPattern;
using platform::fonts::FontSet;
using testing::fixtureFont;
using testing::linkedFont;

constexpr DesiredSize ten_points{.points = 10, .xdpi = 72, .ydpi = 72};

std::vector<std::string> filesOf(std::span<const FontPattern> patterns) {
  std::vector<std::string> files;
  for (const FontPattern& pattern : patterns) files.emplace_back(pattern.file());
  return files;
}

class DiscoverTest : public ::testing::Test {
 protected:
  // Reads the ranked matches without calling next(), so the order can be checked apart from
  // opening the fonts.
  std::vector<std::string> discovered(const Descriptor& descriptor) {
    auto found = discover(*catalog_, heapAllocator(), descriptor);
    EXPECT_TRUE(found);
    return found ? filesOf(found->matches()) : std::vector<std::string>();
  }

  // A collection whose regular face is the first match of the family.
  Collection collectionOf(std::string_view family) {
    Collection collection(heapAllocator(), Collection::LoadOptions{.size = ten_points});
    auto found = discover(*catalog_, heapAllocator(), {.family = family});
    EXPECT_TRUE(found);
    auto face = found->next();
    EXPECT_TRUE(face && *face);
    // The face goes in deferred, so loading it is left to whichever call first asks for it;
    // FallbackErrors relies on this.
    EXPECT_TRUE(collection.addDeferred(std::move(**face), {}));
    return collection;
  }

  std::vector<std::string> fallback(Collection& collection, const Descriptor& descriptor) {
    auto found = discoverFallback(*catalog_, heapAllocator(), collection, descriptor);
    EXPECT_TRUE(found);
    return found ? filesOf(found->items()) : std::vector<std::string>();
  }

  std::unique_ptr<platform::fonts::FontSystem> system_ = testing::makeFontSystem();
  // Built from the system and declared after it, so it is destroyed first.
  std::unique_ptr<platform::fonts::FontCatalog> catalog_ = testing::makeFontCatalog(*system_);
};

TEST_F(DiscoverTest, MatchesComeBestFirst) {
  // Regular: the expected style, upright and not bold. Semibold: upright
  // and not bold. Bold: upright. Italic: not bold. Then each by closeness.
  EXPECT_THAT(discovered({.family = "Nimbrel Discovery"}),
              ElementsAreArray({fixtureFont("discovery-regular"), fixtureFont("discovery-semibold"),
                                fixtureFont("discovery-bold"), fixtureFont("discovery-italic")}));
  // Bold wanted: the bold face only, since traits filter.
  EXPECT_THAT(discovered({.family = "Nimbrel Discovery", .bold = true}),
              ElementsAreArray({fixtureFont("discovery-bold")}));
  // A style name filters as the traits do: the family's other three faces are not even listed.
  EXPECT_THAT(discovered({.family = "Nimbrel Discovery", .style = "Italic"}),
              ElementsAreArray({fixtureFont("discovery-italic")}));
  // An unknown family is a successful search with an empty list, not an error.
  EXPECT_THAT(discovered({.family = "No Such Family"}), ElementsAreArray(std::vector<std::string>{}));
}

TEST_F(DiscoverTest, ACodepointAloneFavoursMonospaceThenGlyphs) {
  // Every face has "A"; the monospace ones come first, and of those with
  // the style "Regular" the one with the most glyphs.
  const std::vector<std::string> found = discovered({.codepoint = U'A'});
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0], linkedFont("JetBrainsMono-Regular.ttf"));
}

TEST_F(DiscoverTest, EqualScoresStandInFileOrderOnEveryRun) {
  // The "Nimbrel Fixture" faces differ little; many score alike.
  auto first = discover(*catalog_, heapAllocator(), {.family = "Nimbrel Fixture"});
  ASSERT_TRUE(first);
  const std::span<const FontPattern> matches = first->matches();
  ASSERT_GT(matches.size(), 10u);
  // Counts equal neighbours, because without at least one tie the file order check below would
  // pass without testing anything.
  std::size_t ties = 0;
  for (std::size_t i = 1; i < matches.size(); ++i) {
    const std::uint32_t before = score(*catalog_, {.family = "Nimbrel Fixture"}, matches[i - 1]).packed();
    const std::uint32_t after = score(*catalog_, {.family = "Nimbrel Fixture"}, matches[i]).packed();
    EXPECT_GE(before, after);
    if (before == after) {
      ++ties;
      // The comparison is strict, so tied neighbours must also come from different files.
      EXPECT_LT(matches[i - 1].file(), matches[i].file());
    }
  }
  EXPECT_GT(ties, 0u);
  // A second search has to repeat the first one's order exactly, ties included.
  EXPECT_EQ(discovered({.family = "Nimbrel Fixture"}), filesOf(matches));
}

TEST_F(DiscoverTest, RankingAFaceSeenBeforeOpensNothing) {
  (void)discovered({.family = "Nimbrel Discovery"});
  // The first search has already gathered the facts of these faces. The second adds a code point,
  // which is looked up in the pattern, so scoring again should open no face.
  const std::uint64_t opened = system_->facesOpened();
  (void)discovered({.family = "Nimbrel Discovery", .codepoint = U'A'});
  EXPECT_EQ(system_->facesOpened(), opened);
}

TEST_F(DiscoverTest, TheIteratorHandsOutDeferredFacesInOrder) {
  config::Arena arena;
  ArenaArray<config::FontVariation> variations;
  ASSERT_TRUE(variations.append(arena, {0x77676874, 700}));
  auto found = discover(*catalog_, heapAllocator(), {.family = "Nimbrel Discovery", .variations = variations});
  ASSERT_TRUE(found);
  std::vector<std::string> names;
  std::array<char, 256> buffer;
  while (true) {
    auto face = found->next();
    // Two layers are checked: a failed result is an error in opening the font, while a successful
    // but empty one marks the end.
    ASSERT_TRUE(face);
    if (!*face) break;
    ASSERT_TRUE((*face)->font);
    EXPECT_EQ((*face)->font->size(), 12);
    // Comparing addresses shows that the face refers to the request's own variations instead of a
    // copy, so the arena has to outlive the faces.
    EXPECT_EQ((*face)->variations.data(), variations.begin());
    names.emplace_back(*(*face)->name(buffer));
  }
  EXPECT_THAT(names, ElementsAreArray({"Nimbrel Discovery Regular", "Nimbrel Discovery Semibold",
                                       "Nimbrel Discovery Bold", "Nimbrel Discovery Italic"}));
  // The end stays the end.
  EXPECT_EQ(*found->next(), std::nullopt);
}

TEST_F(DiscoverTest, AFaceThatDoesNotOpenComesNextAgain) {
  auto found = discover(*catalog_, heapAllocator(), {.family = "Nimbrel Discovery"});
  ASSERT_TRUE(found);
  // Set only after discover() has returned, so that the refusal hits next() and not the ranking.
  system_->failNextFaceCreation();
  EXPECT_EQ(found->next().error(), Error::OutOfMemory);
  std::array<char, 256> buffer;
  // The failed call did not advance, so this is still the best match and not the semibold face.
  EXPECT_EQ(*(*found->next())->name(buffer), "Nimbrel Discovery Regular");
}

TEST_F(DiscoverTest, Names) {
  std::array<char, 256> buffer;
  EXPECT_EQ(*DeferredFace{}.name(buffer), "");
  // The long family name comes back in the face's name: 300 letters and the 8 characters of "
  // Regular" make 308, more than the buffer's 256.
  auto found = discover(*catalog_, heapAllocator(), {.family = std::string(300, 'N')});
  ASSERT_TRUE(found);
  const auto face = found->next();
  ASSERT_TRUE(face && *face);
  EXPECT_EQ((*face)->name(buffer).error(), Error::OutOfMemory);  // 300 letters and " Regular"
}

TEST_F(DiscoverTest, DiscoveryReportsOutOfMemory) {
  // Each round lets discovery get one allocation further. Every failure on the way must be
  // reported as OutOfMemory, and the loop ends with the first n that discovery's allocations do
  // not reach.
  for (std::size_t n = 1;; ++n) {
    testing::FailingAllocator allocator(n);
    auto found = discover(*catalog_, allocator, {.family = "Nimbrel Discovery"});
    if (found) {
      // The run that succeeds must be complete, with all four faces of the family.
      EXPECT_EQ(found->matches().size(), 4u);
      break;
    }
    EXPECT_EQ(found.error(), Error::OutOfMemory);
  }
}

TEST_F(DiscoverTest, FallbackForACodepoint) {
  Collection collection = collectionOf("Nimbrel Discovery");
  const std::vector<std::string> found = fallback(collection, {.codepoint = 0x1F600});
  ASSERT_EQ(found.size(), 1u);
  // A face that fontconfig says has it.
  EXPECT_THAT(discovered({.codepoint = 0x1F600}), ::testing::Contains(found[0]));
  // No face has this one.
  EXPECT_THAT(fallback(collection, {.codepoint = 0x10FFFD}), ElementsAreArray(std::vector<std::string>{}));
}

TEST_F(DiscoverTest, FallbackStartsFromTheBaseFace) {
  // Its family, weight and slant: the regular face's unless the style
  // asked for has a face.
  Collection collection = collectionOf("Nimbrel Discovery");
  // The collection has no bold list yet, so the base is the regular face, and its own weight is
  // what the search uses. The installed bold face of the family is therefore not chosen, although
  // bold was asked for.
  EXPECT_THAT(fallback(collection, {.codepoint = U'A', .bold = true}),
              ElementsAreArray({fixtureFont("discovery-regular")}));
  auto bold = discover(*catalog_, heapAllocator(), {.family = "DejaVu Sans", .bold = true});
  ASSERT_TRUE(collection.addDeferred(std::move(**bold->next()), {.style = Style::bold}));
  // Now the bold list has a face, so the same request starts from DejaVu Sans Bold and takes its
  // family and weight.
  EXPECT_THAT(fallback(collection, {.codepoint = U'A', .bold = true}),
              ElementsAreArray({linkedFont("DejaVuSans-Bold.ttf")}));
  // There is still no italic list, so an italic request goes back to the regular face.
  EXPECT_THAT(fallback(collection, {.codepoint = U'A', .italic = true}),
              ElementsAreArray({fixtureFont("discovery-regular")}));

  // A synthetic style counts as the style it draws.
  Collection synthetic = collectionOf("Nimbrel Discovery");
  // The emboldened face keeps the family of the regular one, but its synthetic_bold value makes
  // the search ask for bold, which finds the real bold face.
  auto emboldened = synthetic.synthesizeBold(**synthetic.getEntry(Collection::Index(Style::regular, 0)));
  ASSERT_TRUE(synthetic.addFace(std::move(*emboldened), {.style = Style::bold}));
  EXPECT_THAT(fallback(synthetic, {.codepoint = U'A', .bold = true}),
              ElementsAreArray({fixtureFont("discovery-bold")}));
}

TEST_F(DiscoverTest, FallbackErrors) {
  Collection empty(heapAllocator(), Collection::LoadOptions{.size = ten_points});
  // With every list empty the base style is regular, and index 0 of that list does not exist.
  EXPECT_EQ(discoverFallback(*catalog_, heapAllocator(), empty, {.codepoint = U'A'}).error(), Error::IndexOutOfBounds);
  Collection collection = collectionOf("Nimbrel Discovery");
  // The base face is fetched before the code point is checked, so these two cases need a
  // collection that has a regular face.
  EXPECT_EQ(discoverFallback(*catalog_, heapAllocator(), collection, {.codepoint = 0xD800}).error(),
            Error::Utf8CannotEncodeSurrogateHalf);
  // One past U+10FFFF, the last valid code point.
  EXPECT_EQ(discoverFallback(*catalog_, heapAllocator(), collection, {.codepoint = 0x110000}).error(),
            Error::CodepointTooLarge);
  // The base face's loading errors come through.
  Collection unloaded = collectionOf("Nimbrel Discovery");
  // Must follow collectionOf(), which opens a font itself; the refusal is meant for the base
  // face's loading inside discoverFallback().
  system_->failNextFaceCreation();
  EXPECT_EQ(discoverFallback(*catalog_, heapAllocator(), unloaded, {.codepoint = U'A'}).error(), Error::OutOfMemory);
}

}  // namespace
}  // namespace nimbrel::font::discovery
