/*
 * Checks which faces the catalog returns, in which order, and how often the facts cache opens a
 * font to learn about them. Faces are compared as pairs of file and index, and what fontconfig
 * says about code points is held against what the fonts themselves map. The fixture gives each
 * test a new font system and catalog, so facts cached or failures set up in one test do not reach
 * another.
 */
#include "platform/fonts/FontCatalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/FontFixtures.h"
#include "support/TestAllocators.h"

namespace nimbrel::platform::fonts {
namespace {

using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;
using testing::fixtureFont;
using testing::linkedFont;

constexpr std::uint32_t wght = 0x77676874;

// A face as (file, index).
using Face = std::pair<std::string, std::uint32_t>;

// Keeps the set's order, so callers can check it, and copies the file names, so the result may
// outlive the set.
std::vector<Face> facesOf(const FontSet& set) {
  std::vector<Face> faces;
  for (const FontPattern& pattern : set.items()) faces.emplace_back(pattern.file(), pattern.index());
  return faces;
}

// The low 16 bits of an index choose the face in the file and the high bits a named instance
// counted from 1: 2 << 16 is the second instance of face 0, and a plain 0 names no instance.
Face fixture(std::string_view name, std::uint32_t index = 0) { return {fixtureFont(name), index}; }

class FontCatalogTest : public ::testing::Test {
 protected:
  // A failed match is recorded and then read as no faces, so the test goes on to its own
  // comparison.
  std::vector<Face> match(const FontCatalog::Query& query) {
    auto set = catalog_->match(heapAllocator(), query);
    EXPECT_TRUE(set);
    return set ? facesOf(*set) : std::vector<Face>();
  }

  // The face's pattern, whose facts the tests read.
  FontSet only(const FontCatalog::Query& query) {
    auto set = catalog_->match(heapAllocator(), query);
    // The query has to single out one face, since callers go on to read element 0 as the face they
    // meant.
    EXPECT_TRUE(set && set->size() == 1);
    return std::move(*set);
  }

  // The catalog points to the system, so the system is declared first: members are destroyed in
  // reverse order, and the catalog goes before it.
  std::unique_ptr<FontSystem> system_ = testing::makeFontSystem();
  std::unique_ptr<FontCatalog> catalog_ = testing::makeFontCatalog(*system_);
};

// The expected lists run by file name, bold, italic, regular, semibold, and the matcher checks
// that order. An unknown family gives an empty set, neither an error nor a substitute family.
TEST_F(FontCatalogTest, MatchesAFamilyInFileOrder) {
  EXPECT_THAT(match({.family = "Nimbrel Discovery"}),
              ElementsAreArray({fixture("discovery-bold"), fixture("discovery-italic"), fixture("discovery-regular"),
                                fixture("discovery-semibold")}));
  EXPECT_THAT(match({.family = "Nimbrel Discovery", .style = "Semibold"}),
              ElementsAreArray({fixture("discovery-semibold")}));
  EXPECT_THAT(match({.family = "No Such Family"}), ElementsAreArray(std::vector<Face>{}));
}

// An empty expected list means the query succeeds and finds nothing.
struct TraitCase {
  const char* family;
  bool bold, italic, monospace;
  std::vector<Face> expected;
};

TEST_F(FontCatalogTest, TraitsFilterStrictly) {
  const TraitCase cases[] = {
      {"Nimbrel Discovery", true, false, false, {fixture("discovery-bold")}},
      {"Nimbrel Discovery", false, true, false, {fixture("discovery-italic")}},
      // No face is both, and a semibold weight is not bold.
      {"Nimbrel Discovery", true, true, false, {}},
      {"Nimbrel Discovery", false, false, true, {}},
      {"Nimbrel Mono", false, false, true, {fixture("discovery-mono")}},
      {"DejaVu Sans Mono", true, false, true, {{linkedFont("DejaVuSansMono-Bold.ttf"), 0}}},
      {"JetBrains Mono", true, true, true, {{linkedFont("JetBrainsMono-BoldItalic.ttf"), 0}}},
      // The named instance "Bold"; the whole variable font counts as regular.
      {"Nimbrel Variable", true, false, false, {fixture("variable", 2 << 16)}},
  };
  for (const TraitCase& c : cases) {
    // The rows share one expectation, so the trace is what tells which of them failed.
    SCOPED_TRACE(::testing::Message() << c.family << " bold=" << c.bold << " italic=" << c.italic
                                      << " monospace=" << c.monospace);
    EXPECT_THAT(match({.family = c.family, .bold = c.bold, .italic = c.italic, .monospace = c.monospace}),
                ElementsAreArray(c.expected));
  }
}

TEST_F(FontCatalogTest, NamedInstancesAreFacesOfTheirOwn) {
  // The default instance shares index 0 with the whole font: it is kept, once.
  const FontSet set = *catalog_->match(heapAllocator(), {.family = "Nimbrel Variable"});
  EXPECT_THAT(facesOf(set), ElementsAreArray({fixture("variable"), fixture("variable", 2 << 16)}));
  EXPECT_EQ(set[0].style(), "Regular");
  // The whole font's pattern has the same file and index as the default instance, so the pairs
  // above cannot show which was kept; this can.
  EXPECT_FALSE(set[0].variable());
  EXPECT_EQ(set[1].style(), "Bold");
}

// Every face of the configuration whose font maps the code point, by
// FreeType's reading of its cmap: the independent check of fontconfig's.
std::set<Face> facesDrawing(FontCatalog& catalog, FontSystem& system, char32_t codepoint) {
  std::set<Face> faces;
  // A query with nothing set lists all faces of the configuration.
  const FontSet all = *catalog.match(heapAllocator(), {});
  for (const FontPattern& pattern : all.items()) {
    // The size is arbitrary, as a font's code point map does not depend on it. A face that does
    // not open is left out, and so shows up as a difference if the catalog lists it.
    auto font = Font::open(system, pattern.file(), pattern.index(), 12);
    if (font && font->glyphForCodepoint(codepoint)) faces.emplace(pattern.file(), pattern.index());
  }
  return faces;
}

TEST_F(FontCatalogTest, ACodepointMustBeDrawn) {
  for (const char32_t codepoint : {U'A', U'\u2502', U'\U0001F600'}) {
    SCOPED_TRACE(std::uint32_t(codepoint));
    const std::vector<Face> found = match({.codepoint = codepoint});
    EXPECT_THAT(found, UnorderedElementsAreArray(facesDrawing(*catalog_, *system_, codepoint)));
    // Two empty lists would agree as well, so the comparison alone could pass without testing
    // anything.
    EXPECT_FALSE(found.empty());
  }
  EXPECT_THAT(match({.codepoint = U'\U0001F600'}), ::testing::Contains(fixture("colour")));
  // No face has these.
  for (const char32_t codepoint : {char32_t(0x10FFFD), char32_t(0xD800), char32_t(0x110000)}) {
    // The values take different paths: 0x110000 is past 0x10FFFF and match returns before asking
    // fontconfig, while 0x10FFFD and the surrogate 0xD800 are in range and go through the listing.
    EXPECT_THAT(match({.codepoint = codepoint}), ElementsAreArray(std::vector<Face>{})) << std::uint32_t(codepoint);
  }
}

TEST_F(FontCatalogTest, FactsAreReadOncePerFace) {
  const FontSet bold = only({.family = "Nimbrel Discovery", .style = "Bold"});
  // Counted after the match, so that the difference below is the work of the facts cache alone.
  const std::uint64_t opened = system_->facesOpened();
  const FontFacts* facts = *catalog_->facts().get(bold[0]);
  EXPECT_EQ(system_->facesOpened(), opened + 1);
  EXPECT_EQ(facts->glyph_count, 76u);
  ASSERT_TRUE(facts->head);
  EXPECT_EQ(facts->head->length, 54u);
  // The field is 16 bits, big-endian, at bytes 44 and 45, so its low bits are in byte 45. Bold is
  // bit 0 and italic bit 1: the value 1 is bold and not italic.
  EXPECT_EQ(std::to_integer<int>(facts->head->data[45]), 1);  // macStyle bold
  ASSERT_TRUE(facts->os2);
  EXPECT_EQ(facts->os2->length, 96u);  // version 4
  EXPECT_EQ(facts->style(), "Bold");
  EXPECT_TRUE(facts->traits.bold);
  EXPECT_TRUE(facts->axes.empty());

  // Seen before: nothing is opened, and the facts are where they were.
  EXPECT_EQ(*catalog_->facts().get(bold[0]), facts);
  EXPECT_EQ(system_->facesOpened(), opened + 1);
}

TEST_F(FontCatalogTest, FactsOfNamedInstancesHoldTheirAxisValues) {
  const FontSet instances = *catalog_->match(heapAllocator(), {.family = "Nimbrel Variable"});
  ASSERT_EQ(instances.size(), 2u);
  // Instances come in index order, 0 and then 2 << 16, hence the regular weight first. Both
  // weights are whole numbers that a double holds exactly, so they can be compared for equality.
  for (const auto& [position, weight] : {std::pair{0, 400.0}, std::pair{1, 700.0}}) {
    const FontFacts* facts = *catalog_->facts().get(instances[std::size_t(position)]);
    ASSERT_EQ(facts->axes.size(), 1u);
    EXPECT_EQ(facts->axes[0].tag, wght);
    EXPECT_EQ(facts->axes[0].value, weight);
  }
}

TEST_F(FontCatalogTest, AStyleNameOf128BytesOrMoreCountsAsNone) {
  const FontSet faces = *catalog_->match(heapAllocator(), {.family = "Nimbrel Long Style"});
  ASSERT_THAT(facesOf(faces), ElementsAreArray({fixture("style-127"), fixture("style-128")}));
  // The two faces sit on either side of the limit: 127 bytes come back whole, while the longer
  // name gives an empty one and not its first 127 bytes.
  EXPECT_EQ((*catalog_->facts().get(faces[0]))->style(), std::string(127, 'S'));
  EXPECT_EQ((*catalog_->facts().get(faces[1]))->style(), "");
}

TEST_F(FontCatalogTest, ThreadsShareTheFacts) {
  const FontSet faces = *catalog_->match(heapAllocator(), {.codepoint = U'A'});
  const std::uint64_t opened = system_->facesOpened();
  // Sized before the threads start: each thread keeps a reference to its own element, which must
  // not move, and no two threads write to the same vector.
  std::vector<std::vector<const FontFacts*>> seen(4);
  std::vector<std::thread> threads;
  for (std::vector<const FontFacts*>& mine : seen) {
    threads.emplace_back([&] {
      for (const FontPattern& face : faces.items()) mine.push_back(*catalog_->facts().get(face));
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Each face read once, and every thread sees the same facts.
  EXPECT_EQ(system_->facesOpened(), opened + faces.size());
  for (const std::vector<const FontFacts*>& other : seen) EXPECT_EQ(other, seen[0]);
  // As many different addresses as faces: no two faces were given the same facts.
  EXPECT_EQ(std::set<const FontFacts*>(seen[0].begin(), seen[0].end()).size(), faces.size());
}

TEST_F(FontCatalogTest, FactsThatCannotBeReadAreTriedAgain) {
  const FontSet regular = only({.family = "Nimbrel Discovery", .style = "Regular"});
  // Only the next creation fails, so the second lookup succeeds just when the first failure was
  // not stored as the face's answer.
  system_->failNextFaceCreation();
  EXPECT_EQ(catalog_->facts().get(regular[0]).error(), Error::OutOfMemory);
  EXPECT_TRUE(catalog_->facts().get(regular[0]));
}

TEST_F(FontCatalogTest, MatchingReportsOutOfMemory) {
  // Raises n until a match gets through; each smaller n has to give OutOfMemory and not a
  // shortened set. This reaches only memory taken from the allocator passed in, not the query's
  // text copies, which come from the heap allocator.
  for (std::size_t n = 1;; ++n) {
    testing::FailingAllocator allocator(n);
    auto set = catalog_->match(allocator, {.family = "Nimbrel Discovery"});
    if (set) {
      EXPECT_EQ(set->size(), 4u);
      break;
    }
    EXPECT_EQ(set.error(), Error::OutOfMemory);
  }
}

TEST_F(FontCatalogTest, FallbackIsTheFirstSortedFaceWithTheCodepoint) {
  // The family's own face comes first when it has the code point.
  const FontSet own = *catalog_->fallback(heapAllocator(), "DejaVu Sans", true, false, U'A');
  EXPECT_THAT(facesOf(own), ElementsAreArray({Face{linkedFont("DejaVuSans-Bold.ttf"), 0}}));

  // Which face has the emoji is left open; what counts is that there is exactly one and that it
  // has the code point.
  const FontSet emoji = *catalog_->fallback(heapAllocator(), "Nimbrel Discovery", false, false, 0x1F600);
  ASSERT_EQ(emoji.size(), 1u);
  EXPECT_TRUE(emoji[0].hasCodepoint(0x1F600));

  // The value is a valid code point, so the search runs to its end, and finding no face is an
  // empty set and not an error.
  EXPECT_TRUE(catalog_->fallback(heapAllocator(), "Nimbrel Discovery", false, false, 0x10FFFD)->empty());
}

// A file asked for by path must load: create reports the failure and does not turn to the
// process's own configuration.
TEST(FontCatalog, AConfigurationThatDoesNotLoadIsAnError) {
  const auto system = testing::makeFontSystem();
  EXPECT_EQ(FontCatalog::create(*system, "/nonexistent/fonts.conf").error(), Error::FileNotFound);
}

}  // namespace
}  // namespace nimbrel::platform::fonts
