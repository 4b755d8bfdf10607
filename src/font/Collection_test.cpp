/*
 * Exercises Collection against fixture fonts: index packing, adding, loading on demand, aliases,
 * scaling to the primary face and the synthetic styles. The fixture class opens fonts and faces
 * through one font system, and the tests hand them to a Collection, then read results back with
 * getFace, which loads a deferred entry, or getEntry, which shows the entry as it stands. The font
 * system's count of opened faces and its one-shot failure show when a load happens. Both must be
 * read or armed after a test has prepared its fonts and before the call it examines. Scales and
 * code point lookups run as tables, with a new collection for each row.
 */
#include "font/Collection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/FontFixtures.h"
#include "support/LogCapture.h"

namespace nimbrel::font {
namespace {

using ::testing::ElementsAre;
using platform::fonts::Font;
using testing::fixtureFont;
using Index = Collection::Index;

// At 72 dpi one point is one pixel, so the tests can compare font.size() with the points directly.
constexpr DesiredSize ten_points{.points = 10, .xdpi = 72, .ydpi = 72};
constexpr DesiredSize twenty_points{.points = 20, .xdpi = 72, .ydpi = 72};
constexpr char32_t grin = 0x1F600;  // a COLR glyph in the "colour" fixture

// GoogleTest builds a new fixture object for each test, so neither the open count nor a pending
// failure carries over to the next one. Collections are locals of the test bodies and are gone
// before system_ is destroyed.
class CollectionTest : public ::testing::Test {
 protected:
  // The default of 12 pixels matches none of the sizes collections are given here (7, 10, 20 and
  // 28 points), so a deferred face that reports its collection's size must have been resized on
  // loading.
  Font font(std::string_view fixture, double pixels = 12) {
    auto font = Font::open(*system_, fixtureFont(fixture), 0, pixels);
    EXPECT_TRUE(font) << fixture;
    return std::move(*font);
  }
  // The font is opened at the pixel size of the same DesiredSize, so font and face agree before a
  // collection resizes them.
  Face face(std::string_view fixture, DesiredSize size = ten_points) {
    auto face = Face::initFromFont(font(fixture, size.pixels()), size);
    EXPECT_TRUE(face) << fixture;
    return std::move(*face);
  }
  // The font is opened here, when the entry is described, and not when it is loaded; tests that
  // count openings read the counter after this call.
  DeferredFace deferred(std::string_view fixture) { return DeferredFace{.font = font(fixture), .variations = {}}; }

  std::unique_ptr<platform::fonts::FontSystem> system_ = testing::makeFontSystem();
};

TEST(CollectionIndex, PacksStyleAndPosition) {
  // The list takes the low three bits and the position the bits above: bold is list 1, so position
  // 5 packs to 5 × 8 + 1 = 41.
  EXPECT_EQ(Index(Style::bold, 5).packed(), 5 << 3 | 1);
  // 8189 × 8 + 3 = 65515, which is 0xFFEB. Position 8189 is the last usable one, since 8190
  // entries count from 0.
  EXPECT_EQ(Index(Style::bold_italic, 8189).packed(), 0xFFEB);
  EXPECT_EQ(Index::fromPacked(0xFFEB).position(), 8189);
  EXPECT_EQ(Index::fromPacked(0xFFEB).list(), 3);
  // 0xFFF7 is position 8190 with list bits 7, the last value before the special range, which
  // starts at position 8191, or 0xFFF8.
  EXPECT_FALSE(Index::fromPacked(0xFFF7).isSpecial());
  EXPECT_TRUE(Index::sprite().isSpecial());
  EXPECT_EQ(Index::sprite().packed(), 0xFFF8);
}

TEST_F(CollectionTest, AStyleListHoldsAtMost8190Entries) {
  Collection collection(heapAllocator(), Collection::LoadOptions{.size = ten_points});
  // Empty deferred faces are enough to fill the list, because the test never asks for their faces.
  // Positions are handed out in order, from 0 to 8189.
  for (std::uint16_t i = 0; i < Index::max_entries; ++i) {
    ASSERT_EQ(collection.addDeferred(DeferredFace{}, {}), Index(Style::regular, i));
  }
  EXPECT_EQ(collection.addDeferred(DeferredFace{}, {}).error(), Error::CollectionFull);
  EXPECT_EQ(collection.addFace(face("plain"), {}).error(), Error::CollectionFull);
  // The target at position 0 exists, so only the full list can be the reason for this error.
  EXPECT_EQ(collection.addAlias(Style::regular, Index(Style::regular, 0)).error(), Error::CollectionFull);
  // The three refused additions must leave the count as it was.
  EXPECT_EQ(collection.count(Style::regular), 8190u);
  // The other styles are unaffected.
  EXPECT_EQ(collection.addDeferred(DeferredFace{}, {.style = Style::bold}), Index(Style::bold, 0));
  EXPECT_EQ(collection.addFace(face("plain"), {.style = Style::italic}), Index(Style::italic, 0));
}

TEST_F(CollectionTest, IndexesThatNameNoFace) {
  Collection collection(heapAllocator(), Collection::LoadOptions{.size = ten_points});
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(collection.addFace(face("plain"), {}));
  EXPECT_EQ(collection.getFace(Index::sprite()).error(), Error::SpecialHasNoFace);
  // 0xFFFF has position 8191 and list bits 7. The special range has to be checked before the list
  // bits, or this would come back as IndexOutOfBounds.
  EXPECT_EQ(collection.getFace(Index::fromPacked(0xFFFF)).error(), Error::SpecialHasNoFace);
  // Five entries fill positions 0 to 4, so 5 is the first past the end and 4 the last that must
  // succeed.
  EXPECT_EQ(collection.getFace(Index(Style::regular, 5)).error(), Error::IndexOutOfBounds);
  EXPECT_TRUE(collection.getFace(Index(Style::regular, 4)));
  EXPECT_EQ(collection.getFace(Index(Style::bold, 0)).error(), Error::IndexOutOfBounds);
  // List bits past the four styles name lists that never hold entries.
  EXPECT_EQ(collection.getFace(Index::fromPacked(4)).error(), Error::IndexOutOfBounds);
}

TEST_F(CollectionTest, WithoutLoadOptionsFacesKeepTheirSizeAndNothingIsDeferred) {
  Collection collection(heapAllocator(), std::nullopt);
  // Refused when added rather than when first used: without load options there is no size to load
  // the face at.
  EXPECT_EQ(collection.addDeferred(deferred("plain"), {}).error(), Error::DeferredLoadingUnavailable);
  const Index index = *collection.addFace(face("plain", twenty_points), {});
  EXPECT_EQ((*collection.getFace(index))->font.size(), 20);
  // copyOf checks for load options before it touches the entry, so both styles fail this way even
  // though the base face is already loaded.
  EXPECT_EQ(collection.synthesizeItalic(**collection.getEntry(index)).error(), Error::DeferredLoadingUnavailable);
  EXPECT_EQ(collection.synthesizeBold(**collection.getEntry(index)).error(), Error::DeferredLoadingUnavailable);
}

TEST_F(CollectionTest, AddedFacesAreAlwaysResizedDeferredOnesOnlyOffScale) {
  Collection collection(heapAllocator(), Collection::LoadOptions{.size = twenty_points});
  // At a scale of 1 an added face is still made again at the collection's size.
  Face plain = face("plain");
  // Read after "plain" has been built, so that only the opening made inside addFace is counted.
  std::uint64_t opened = system_->facesOpened();
  const Index primary = *collection.addFace(std::move(plain), {});
  EXPECT_EQ(system_->facesOpened(), opened + 1);
  EXPECT_EQ((*collection.getFace(primary))->size, twenty_points);
  EXPECT_EQ((*collection.getFace(primary))->font.size(), 20);

  // A deferred face at a scale of exactly 1 is made once, at the size.
  const Index same = *collection.addDeferred(deferred("wide-water"), {.size_adjustment = SizeAdjustment::line_height});
  opened = system_->facesOpened();
  const Face& loaded = **collection.getFace(same);
  EXPECT_EQ(system_->facesOpened(), opened + 1);
  EXPECT_EQ(loaded.size, twenty_points);
  // Loading replaces the requested adjustment with the computed scale, so the variant now holds a
  // double.
  EXPECT_EQ(std::get<double>((*collection.getEntry(same))->size_adjustment), 1.0);

  // Lines of 1.05 em against the primary's 1.1: made again, larger.
  const Index larger = *collection.addDeferred(deferred("use-typo"), {.size_adjustment = SizeAdjustment::line_height});
  opened = system_->facesOpened();
  const Face& scaled = **collection.getFace(larger);
  // The first opening, at 20 points, supplies the metrics the scale is computed from; the second
  // makes the face at the scaled size.
  EXPECT_EQ(system_->facesOpened(), opened + 2);
  // 1.1 / 1.05 is about 1.0476, so 20 points become about 20.95. The comparison is exact, so the
  // expected value rounds the scale to float before multiplying; another order of rounding could
  // differ in the last bit.
  EXPECT_EQ(scaled.size.points, 20.0f * float(1.1 / 1.05));
  EXPECT_DOUBLE_EQ(std::get<double>((*collection.getEntry(larger))->size_adjustment), 1.1 / 1.05);
  // Loaded once: asking again opens nothing.
  opened = system_->facesOpened();
  EXPECT_EQ(*collection.getFace(larger), &scaled);
  EXPECT_EQ(system_->facesOpened(), opened);
}

TEST_F(CollectionTest, ALoadThatFailsLeavesTheEntryDeferredForTheNextTry) {
  Collection collection(heapAllocator(), Collection::LoadOptions{.size = twenty_points});
  const Index index = *collection.addDeferred(deferred("plain"), {});
  // Armed after deferred() has opened its font, so that the failure strikes the load in getFace
  // and not the preparation.
  system_->failNextFaceCreation();
  EXPECT_EQ(collection.getFace(index).error(), Error::OutOfMemory);
  // The entry must still own its font after the failure, or the second getFace would have nothing
  // to load from.
  EXPECT_TRUE(std::holds_alternative<DeferredFace>((*collection.getEntry(index))->face));
  const auto face = collection.getFace(index);
  ASSERT_TRUE(face);
  EXPECT_EQ((*face)->font.size(), 20);
  EXPECT_TRUE(std::holds_alternative<Face>((*collection.getEntry(index))->face));
}

TEST_F(CollectionTest, ADeferredPrimaryFaceMatchesItself) {
  // Its scale needs the primary face's metrics: its own, at a scale of 1.
  Collection collection(heapAllocator(), Collection::LoadOptions{.size = twenty_points});
  // The entry being loaded is also the one whose metrics are wanted, so the lookup must not try to
  // load the primary face again from within its own load.
  const Index primary = *collection.addDeferred(deferred("use-typo"), {.size_adjustment = SizeAdjustment::ic_width});
  ASSERT_TRUE(collection.getFace(primary));
  EXPECT_EQ(std::get<double>((*collection.getEntry(primary))->size_adjustment), 1.0);
}

TEST_F(CollectionTest, DeferredFacesTakeTheirVariationsWhenLoaded) {
  Collection collection(heapAllocator(), Collection::LoadOptions{.size = ten_points});
  const std::array<config::FontVariation, 1> bold{config::FontVariation{0x77676874, 700}};
  const Index index = *collection.addDeferred(DeferredFace{.font = font("variable"), .variations = bold}, {});
  // 620 units at 10 pixels come to 6.2 with an em of 1000 units. A load that dropped the
  // variations would measure the font's default weight instead.
  const Face& face = **collection.getFace(index);
  // "A" is 620 units wide at weight 700.
  EXPECT_DOUBLE_EQ(face.font.advance(*face.glyphIndex(U'A')), 6.2);
}

TEST_F(CollectionTest, AnAliasStandsForItsTarget) {
  Collection collection(heapAllocator(), Collection::LoadOptions{.size = ten_points});
  const Index regular = *collection.addDeferred(deferred("plain"), {});
  const Index italic = *collection.addAlias(Style::italic, regular);
  // The target is itself an alias, so resolved() has two steps to follow before it reaches the
  // regular entry.
  const Index bold_italic = *collection.addAlias(Style::bold_italic, italic);
  EXPECT_EQ(italic, Index(Style::italic, 0));
  // The first request goes through the alias, so it is the alias that makes the deferred regular
  // face load. The later requests must give the same pointer, not a second copy.
  Face* face = *collection.getFace(bold_italic);
  EXPECT_EQ(*collection.getFace(regular), face);
  EXPECT_EQ(*collection.getFace(italic), face);
  EXPECT_EQ(&(*collection.getEntry(bold_italic))->resolved(), *collection.getEntry(regular));
  // The bold list is still empty, so its position 0 names nothing. Because a target must exist
  // first, an alias cannot name itself.
  EXPECT_EQ(collection.addAlias(Style::bold, Index(Style::bold, 0)).error(), Error::IndexOutOfBounds);
}

// One row of the scale table. The expected scale is the primary's measure per em divided by the
// face's: an ic width of 10 at 10 pixels against 10 at 20 gives 1 / 0.5 = 2.
struct ScaleCase {
  const char* primary;
  // Measures that a row leaves out count as missing, or as zero in the sum for the line height,
  // and this drives the fallback from one measure to the next.
  FaceMetrics face;
  SizeAdjustment adjustment;
  double scale;
  const char* reason;
};

TEST_F(CollectionTest, SizeAdjustmentScales) {
  // "plain" at 10 pixels: ic width 10, ex height 4.8, cap height 6.9,
  // lines of 8 + 2 + 1. "use-typo" has no ic width: its estimate is its
  // ASCII height 8.5, less than twice its cell width of 6.
  const ScaleCase cases[] = {
      {"plain", {.px_per_em = 20, .ic_width = 10}, SizeAdjustment::none, 1, "none is always 1"},
      {"plain", {.px_per_em = 20, .ic_width = 10}, SizeAdjustment::ic_width, 2, "half the ic width per em"},
      {"plain", {.px_per_em = 10, .ex_height = 2.4}, SizeAdjustment::ic_width, 2, "no ic width: ex height"},
      {"plain", {.px_per_em = 10, .cap_height = 3.45, .ic_width = 0}, SizeAdjustment::ic_width, 2,
       "a zero ic width is none, no ex height: cap height"},
      {"plain", {.px_per_em = 10, .ascent = 4, .descent = -1, .line_gap = 0.5, .ic_width = 5},
       SizeAdjustment::ex_height, 2, "no ex or cap height: line height, whatever ic width"},
      {"plain", {.px_per_em = 10, .cap_height = 6.9}, SizeAdjustment::cap_height, 1, "the same cap height"},
      {"use-typo", {.px_per_em = 10, .ic_width = 4.25}, SizeAdjustment::ic_width, 2, "the primary's estimate"},
      {"use-typo", {.px_per_em = 10, .ex_height = 9.6}, SizeAdjustment::ex_height, 0.5, "smaller"},
      {"plain", {.px_per_em = 10}, SizeAdjustment::line_height, 1, "a zero measure: not finite"},
      {"plain", {.px_per_em = 10, .ascent = -5}, SizeAdjustment::line_height, 1, "a negative measure"},
      {"plain", {.px_per_em = 0, .ascent = 5}, SizeAdjustment::line_height, 1, "a zero em"},
  };
  // The line height row compares 11 / 10 = 1.1 with (4 + 1 + 0.5) / 10 = 0.55, giving 2. In the
  // last rows an ascent of -5 would give -2.2, and a zero em an infinite measure and so a scale of
  // 0; neither can size a font, so the scale is 1.
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.reason);
    // The primary's metrics are kept once they have been read, so a collection shared between rows
    // would measure "use-typo" rows against "plain".
    Collection collection(heapAllocator(), Collection::LoadOptions{.size = ten_points});
    ASSERT_TRUE(collection.addFace(face(c.primary), {}));
    EXPECT_DOUBLE_EQ(collection.sizeAdjustmentScale(c.face, c.adjustment), c.scale);
  }
}

TEST_F(CollectionTest, WithoutAPrimaryFaceTheScaleIs1) {
  Collection collection(heapAllocator(), Collection::LoadOptions{.size = ten_points});
  EXPECT_EQ(collection.sizeAdjustmentScale({.px_per_em = 20, .ic_width = 10}, SizeAdjustment::ic_width), 1);
  EXPECT_FALSE(collection.primaryMetrics());
  // The primary face's metrics are kept from the first scale that has them.
  ASSERT_TRUE(collection.addFace(face("plain"), {}));
  // The arguments are those of the first call, which gave 1; getting 2 now shows that the missing
  // primary was not remembered.
  EXPECT_EQ(collection.sizeAdjustmentScale({.px_per_em = 20, .ic_width = 10}, SizeAdjustment::ic_width), 2);
  ASSERT_TRUE(collection.primaryMetrics());
  EXPECT_EQ(collection.primaryMetrics()->ic_width, 10);
}

// How the entry that is asked holds its face. For alias, a loaded face is added first and the
// question goes to an alias of it in the bold list.
enum class Kind { loaded, deferred, alias };

struct CodepointCase {
  const char* fixture;
  Kind kind;
  // Set on the entry that owns the face; in alias rows that is the target, as addAlias takes no
  // such option.
  bool fallback;
  PresentationMode mode;
  char32_t codepoint;
  bool expected;
  const char* reason;
};

TEST_F(CollectionTest, CodepointTestsFollowPresentation) {
  constexpr auto text = PresentationMode::exactly(Presentation::text);
  constexpr auto emoji = PresentationMode::exactly(Presentation::emoji);
  constexpr auto any = PresentationMode::anyPresentation();
  constexpr auto fallback_text = PresentationMode::fallbackOnly(Presentation::text);
  // Binds fallback entries to the presentation and lets the others answer with any glyph, so "A"
  // in "colour" is refused or accepted by the fallback flag alone.
  constexpr auto fallback_emoji = PresentationMode::fallbackOnly(Presentation::emoji);
  // "colour" draws "A" with a text glyph and U+1F600 with a colour one;
  // "sbix" draws every glyph in colour; "plain" has no colour at all.
  const CodepointCase cases[] = {
      {"colour", Kind::loaded, false, any, U'A', true, "any glyph"},
      {"colour", Kind::loaded, false, text, U'A', true, "a text glyph"},
      {"colour", Kind::loaded, false, emoji, U'A', false, "not a colour glyph"},
      {"colour", Kind::loaded, false, emoji, grin, true, "a colour glyph"},
      {"colour", Kind::loaded, false, text, grin, false, "not a text glyph"},
      {"colour", Kind::loaded, true, fallback_emoji, U'A', false, "a fallback entry's presentation counts"},
      {"colour", Kind::loaded, false, fallback_emoji, U'A', true, "other entries take any glyph"},
      {"colour", Kind::loaded, true, fallback_text, grin, false, "a fallback entry wants text"},
      {"colour", Kind::loaded, false, any, 0x10FFFD, false, "no glyph at all"},
      {"colour", Kind::alias, true, fallback_emoji, grin, true, "an alias answers for its target"},
      {"colour", Kind::alias, true, fallback_emoji, U'A', false, "and with its target's fallback"},
      {"sbix", Kind::loaded, false, text, U'A', false, "every sbix glyph is colour"},
      {"sbix", Kind::loaded, false, any, U'A', true, "any takes it"},
      {"plain", Kind::loaded, false, emoji, U'A', false, "no colour"},
      {"plain", Kind::loaded, true, fallback_text, U'A', true, "a text glyph of a fallback"},
      // A deferred face is judged by its font's colour trait.
      {"colour", Kind::deferred, false, text, U'A', false, "a colour font's glyphs count as emoji"},
      {"colour", Kind::deferred, false, emoji, U'A', true, "even a plain letter"},
      {"colour", Kind::deferred, false, any, U'A', true, "any glyph"},
      {"colour", Kind::deferred, true, fallback_text, U'A', false, "a fallback entry's presentation counts"},
      {"colour", Kind::deferred, false, fallback_text, U'A', true, "other entries take any glyph"},
      {"plain", Kind::deferred, false, text, U'A', true, "a text font"},
      {"plain", Kind::deferred, false, emoji, U'A', false, "not a colour font"},
      {"plain", Kind::deferred, false, any, grin, false, "no glyph"},
  };
  for (const CodepointCase& c : cases) {
    SCOPED_TRACE(c.reason);
    Collection collection(heapAllocator(), Collection::LoadOptions{.size = ten_points});
    const Collection::AddOptions options{.fallback = c.fallback};
    Index index = c.kind == Kind::deferred ? *collection.addDeferred(deferred(c.fixture), options)
                                           : *collection.addFace(face(c.fixture), options);
    if (c.kind == Kind::alias) index = *collection.addAlias(Style::bold, index);
    // Asked through getEntry so that a deferred entry is still deferred. Loading it would change
    // answers: "A" in "colour" as text is true for a loaded face and false for a deferred one.
    EXPECT_EQ((*collection.getEntry(index))->hasCodepoint(c.codepoint, c.mode), c.expected);
  }
}

TEST_F(CollectionTest, SyntheticBoldStrokesByTheSize) {
  // The stroke is points / 14 but at least 1: 7 / 14 = 0.5 is raised to 1, and 28 / 14 = 2 stands.
  for (const auto& [points, stroke] : {std::pair{7.0f, 1.0}, std::pair{28.0f, 2.0}}) {
    // A new capture for each size, so that the check below sees one message and not those of
    // earlier turns.
    testing::LogCapture captured;
    const DesiredSize size{.points = points, .xdpi = 72, .ydpi = 72};
    Collection collection(heapAllocator(), Collection::LoadOptions{.size = size});
    // The base is still deferred here, so synthesizeBold has to load it before it can copy it.
    Collection::Entry& base = **collection.getEntry(*collection.addDeferred(deferred("plain"), {}));
    const auto bold = collection.synthesizeBold(base);
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->synthetic_bold, stroke);
    EXPECT_EQ(bold->size, size);
    EXPECT_EQ(bold->font.shear(), 0);
    EXPECT_THAT(captured.lines(), ElementsAre("info(font_collection): font synthetic bold created family=Nimbrel Fixture"));
  }
}

TEST_F(CollectionTest, SyntheticItalicSlantsBy15Degrees) {
  testing::LogCapture captured;
  Collection collection(heapAllocator(), Collection::LoadOptions{.size = ten_points});
  Collection::Entry& base = **collection.getEntry(*collection.addDeferred(deferred("plain"), {}));
  auto italic = collection.synthesizeItalic(base);
  ASSERT_TRUE(italic);
  EXPECT_EQ(italic->font.shear(), 0.267949);
  EXPECT_EQ(italic->size, ten_points);
  EXPECT_FALSE(italic->synthetic_bold);
  // "H", (0.5,0)-(5.5,7), reaches 7 × 0.267949 further right.
  const std::array<std::uint16_t, 1> h{*italic->glyphIndex(U'H')};
  const platform::fonts::Rect box = italic->font.boundingRect(h);
  // The foot of the "H" is at y 0, where the slant moves nothing, so the left edge stays. The top
  // at y 7 moves by about 1.8756, which widens the box from 5 to about 6.8756.
  EXPECT_DOUBLE_EQ(box.x, 0.5);
  EXPECT_DOUBLE_EQ(box.width, 5 + 7 * 0.267949);
  EXPECT_THAT(captured.lines(),
              ElementsAre("info(font_collection): font synthetic italic created family=Nimbrel Fixture"));

  // Bold from the italic face keeps its slant.
  ASSERT_TRUE(collection.addFace(std::move(*italic), {.style = Style::italic}));
  // The slant belongs to the font, and copyOf with a shear of 0 only copies that font at its size,
  // so the slant survives. completeStyles relies on this when it makes bold italic from italic.
  const auto bold_italic = collection.synthesizeBold(**collection.getEntry(Index(Style::italic, 0)));
  ASSERT_TRUE(bold_italic);
  EXPECT_EQ(bold_italic->font.shear(), 0.267949);
}

TEST_F(CollectionTest, ANameTooLongForItsBufferOnlySilencesTheMessage) {
  testing::LogCapture captured;
  Collection collection(heapAllocator(), Collection::LoadOptions{.size = ten_points});
  Collection::Entry& base = **collection.getEntry(*collection.addDeferred(deferred("long-name-300"), {}));
  // The face is complete before its family name is asked for, so a name that does not fit in 256
  // characters costs the log line and nothing else.
  EXPECT_TRUE(collection.synthesizeItalic(base));
  EXPECT_TRUE(collection.synthesizeBold(base));
  EXPECT_THAT(captured.lines(), ElementsAre());
}

TEST_F(CollectionTest, ASyntheticFaceOfAnEntryThatWillNotLoad) {
  Collection collection(heapAllocator(), Collection::LoadOptions{.size = ten_points});
  Collection::Entry& base = **collection.getEntry(*collection.addDeferred(deferred("plain"), {}));
  system_->failNextFaceCreation();
  // copyOf loads the base before copying it. The armed failure strikes that load, and its error is
  // passed on unchanged.
  EXPECT_EQ(collection.synthesizeItalic(base).error(), Error::OutOfMemory);
  // The failure is spent and the entry is still deferred, so the same call now succeeds.
  EXPECT_TRUE(collection.synthesizeItalic(base));
}

}  // namespace
}  // namespace nimbrel::font
