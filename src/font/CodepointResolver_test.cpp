/*
 * Runs CodepointResolver::getIndex against fixture and installed fonts and checks which collection
 * entry answers, what gets logged and which questions reach the font catalog. Most situations sit
 * in one table: each case builds a collection and a map, then runs its lookups in order on one
 * resolver, so a later lookup sees what earlier ones cached or added. The separate tests cover
 * setups the table does not vary: no discovery, no load options, a font that fails to open and an
 * allocator that fails.
 */
#include "font/CodepointResolver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "config/FontCodepointMap.h"
#include "support/FontFixtures.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"

namespace nimbrel::font {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Call = platform::fonts::FontCatalog::Call;
using Index = Collection::Index;
using testing::fixtureFont;
using testing::linkedFont;

// At 72 dpi a point is one pixel, so 10 points ask for 10 pixels.
constexpr DesiredSize ten_points{.points = 10, .xdpi = 72, .ydpi = 72};
constexpr Presentation text = Presentation::text;
constexpr Presentation emoji = Presentation::emoji;

// What the resolver logged, without what discovery logs as it ranks fonts.
std::vector<std::string> resolverLines(const testing::LogCapture& captured) {
  std::vector<std::string> lines;
  for (const std::string& line : captured.lines()) {
    // Matched by the scope name in the line's prefix, so lines from other scopes drop out and the
    // rest keep their order.
    if (line.find("(font_codepoint_resolver)") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// A face of a list: a fixture font or a linked installed one.
struct FaceSpec {
  std::string path;
  // Passed on as AddOptions::fallback. It matters when a lookup names no presentation: a fallback
  // face must then have the glyph in the presentation the code point calls for, while other faces
  // need only the glyph.
  bool fallback = false;
};

FaceSpec fixture(std::string_view name, bool fallback = false) { return {fixtureFont(name), fallback}; }
FaceSpec installed(std::string_view file, bool fallback = false) { return {linkedFont(file), fallback}; }

// Expected results default to empty, and empty is checked too: no `lines` means the resolver must
// stay silent, no `calls` means the catalog must not be asked.
struct Lookup {
  char32_t codepoint;
  Style style = Style::regular;
  std::optional<Presentation> presentation{};
  // The answer, and for a face the family it names.
  std::optional<Index> answer;
  // Compared only when the answer names a face; for `none` and the sprite face it stays empty.
  std::string family{};
  std::vector<std::string> lines{};
  // What the catalog was asked, in order.
  std::vector<Call> calls{};
};

struct Case {
  std::string_view reason;
  std::vector<FaceSpec> regular;
  std::vector<FaceSpec> bold{};
  // "ranges=family" texts, in order.
  std::vector<std::string_view> map{};
  // Goes into the bold slot of the resolver's `styles`; false makes a bold request pass over the
  // bold list even when that list has the glyph.
  bool bold_available = true;
  std::vector<Lookup> lookups{};
};

// Position 0 is the first face a case lists, and faces the resolver adds come after the listed
// ones. In a case with one regular face, regular(1) therefore means a face found through the map
// or a fallback search.
constexpr Index regular(std::uint16_t position) { return Index(Style::regular, position); }
constexpr Index bold(std::uint16_t position) { return Index(Style::bold, position); }
constexpr std::optional<Index> none = std::nullopt;

// Positions can be read off the setup. For the bold request for U+00E9, `plain` is regular(0) and
// `discovery-bold` is bold(0); neither has the glyph, so the face that discovery finds is appended
// to the regular list and the answer is regular(1), although bold was asked for.
const std::vector<Case>& cases() {
  // The order of `calls` tells the search paths apart: U+0378 asks match and then fallback, U+6C34
  // asks fallback alone, and U+0000 asks match alone. A sprite answer with one match call, as for
  // the mapped U+2500, shows that the map was tried before the sprite face.
  static const std::vector<Case> table = {
      {.reason = "a later map entry wins over an earlier one for the same code point",
       .regular = {fixture("plain")},
       .map = {"U+0041=Nimbrel Discovery", "U+0041-U+0048=DejaVu Sans"},
       .lookups = {{.codepoint = U'A', .answer = regular(1), .family = "DejaVu Sans", .calls = {Call::match}},
                   // The cache answers for the same font from then on.
                   {.codepoint = U'H', .answer = regular(1), .family = "DejaVu Sans"}}},
      {.reason = "a mapped font that is not installed warns once, then falls through silently",
       .regular = {fixture("plain")},
       .map = {"U+0041-U+0048=Nimbrel Missing"},
       .lookups = {{.codepoint = U'A',
                    .answer = regular(0),
                    .family = "Nimbrel Fixture",
                    .lines = {"warning(font_codepoint_resolver): font lookup for codepoint map failed codepoint=65 "
                              "err=FontNotFound"},
                    .calls = {Call::match}},
                   {.codepoint = U'H', .answer = regular(0), .family = "Nimbrel Fixture"}}},
      {.reason = "a map entry beats the sprite face for the code points its font has",
       .regular = {fixture("plain")},
       .map = {"U+2500-U+257F=DejaVu Sans Mono"},
       .lookups = {{.codepoint = 0x2500, .answer = regular(1), .family = "DejaVu Sans Mono", .calls = {Call::match}}}},
      {.reason = "a mapped font without the code point leaves it to the sprite face",
       .regular = {fixture("plain")},
       .map = {"U+2500=Nimbrel Discovery"},
       .lookups = {{.codepoint = 0x2500, .answer = Index::sprite(), .calls = {Call::match}}}},
      {.reason = "without a map entry box drawing is the sprite face's",
       .regular = {installed("DejaVuSansMono.ttf")},
       .lookups = {{.codepoint = 0x2500, .answer = Index::sprite()}}},
      {.reason = "a bold request finds the bold face",
       .regular = {fixture("plain")},
       .bold = {fixture("discovery-bold")},
       .lookups = {{.codepoint = U'A', .style = Style::bold, .answer = bold(0), .family = "Nimbrel Discovery"}}},
      {.reason = "with bold switched off a bold request answers like the regular one",
       .regular = {fixture("plain")},
       .bold = {fixture("discovery-bold")},
       .bold_available = false,
       .lookups = {{.codepoint = U'A', .style = Style::bold, .answer = regular(0), .family = "Nimbrel Fixture"}}},
      {.reason = "U+1F600 without presentation: a text face that is no fallback is taken",
       .regular = {installed("DejaVuSans.ttf"), installed("NotoColorEmoji.ttf", true)},
       .lookups = {{.codepoint = 0x1F600, .answer = regular(0), .family = "DejaVu Sans"}}},
      {.reason = "U+1F600 without presentation: a fallback face must draw it in colour",
       .regular = {installed("DejaVuSans.ttf", true), installed("NotoColorEmoji.ttf", true)},
       .lookups = {{.codepoint = 0x1F600, .answer = regular(1), .family = "Noto Color Emoji"}}},
      {.reason = "an explicit text presentation passes over the colour face",
       .regular = {installed("NotoColorEmoji.ttf"), installed("DejaVuSans.ttf")},
       .lookups = {{.codepoint = 0x1F600, .presentation = text, .answer = regular(1), .family = "DejaVu Sans"}}},
      {.reason = "explicit emoji that only text faces have ends with any presentation",
       .regular = {installed("DejaVuSans.ttf")},
       .lookups = {{.codepoint = 0xE9,
                    .presentation = emoji,
                    .answer = regular(0),
                    .family = "DejaVu Sans",
                    .calls = {Call::match}}}},
      {.reason = "a bold miss is looked for among the installed fonts and added as a regular fallback",
       .regular = {fixture("plain")},
       .bold = {fixture("discovery-bold")},
       .lookups = {{.codepoint = 0xE9,
                    .style = Style::bold,
                    .answer = regular(1),
                    .family = "JetBrains Mono",
                    .lines = {"info(font_codepoint_resolver): found codepoint 0xE9 in fallback face=JetBrains Mono "
                              "Regular"},
                    .calls = {Call::match}}}},
      // fontconfig's choice is the fixture whose name is too long to show.
      {.reason = "a CJK ideograph asks the platform fallback first, and only it when it answers",
       .regular = {installed("DejaVuSansMono.ttf")},
       .lookups = {{.codepoint = 0x6C34,
                    .answer = regular(1),
                    .family = std::string(2000, 'N'),
                    .lines = {"info(font_codepoint_resolver): found codepoint 0x6C34 in fallback face=<error>"},
                    .calls = {Call::fallback}}}},
      {.reason = "code point 0 is looked for by discovery only",
       .regular = {fixture("plain")},
       .lookups = {{.codepoint = 0,
                    .answer = regular(1),
                    .family = "JetBrains Mono",
                    .lines = {"info(font_codepoint_resolver): found codepoint 0x0 in fallback face=JetBrains Mono "
                              "Regular"},
                    .calls = {Call::match}}}},
      {.reason = "a code point no font has: discovery, then the platform fallback, then nothing",
       .regular = {fixture("plain")},
       .lookups = {{.codepoint = 0x378, .answer = none, .calls = {Call::match, Call::fallback}}}},
  };
  return table;
}

// GoogleTest makes a new instance for each test, so an armed failure or an observer set on these
// objects does not carry over to the next test.
class CodepointResolverTest : public ::testing::Test {
 protected:
  // Opens the font but makes no Face from it; the collection does that in loadFace on first use.
  DeferredFace deferred(const std::string& path) {
    auto font = platform::fonts::Font::open(*system_, path, 0, 12);
    EXPECT_TRUE(font) << path;
    return DeferredFace{.font = std::move(*font), .variations = {}};
  }

  // Adds each list in the order the case names it, so a face's index in the vector is its position
  // in the collection. Load options are required here, as addDeferred refuses without them.
  Collection collectionOf(const Case& c) {
    Collection collection(heapAllocator(), Collection::LoadOptions{.size = ten_points});
    // Pointers to the vectors keep the pairs from copying the face lists.
    for (const auto& [style, faces] : {std::pair{Style::regular, &c.regular}, std::pair{Style::bold, &c.bold}}) {
      for (const FaceSpec& face : *faces) {
        EXPECT_TRUE(collection.addDeferred(deferred(face.path), {.style = style, .fallback = face.fallback}));
      }
    }
    return collection;
  }

  // Goes through the collection, which loads a deferred entry first. A face that cannot be had
  // fails the test and gives an empty name; a name that cannot be read gives "?", which then
  // differs from the expected family.
  std::string familyOf(CodepointResolver& resolver, Index index) {
    auto face = resolver.collection().getFace(index);
    EXPECT_TRUE(face);
    if (!face) return {};
    // Large enough for the fixture family of 2000 letters, which the resolver's own log line shows
    // as <error>, so the full name can still be compared.
    std::array<char, 4096> buffer;
    auto name = (*face)->familyName(buffer);
    return name ? std::string(*name) : std::string("?");
  }

  // The catalog is built from *system_, and members are initialised in order of declaration, so
  // the system must be declared first; it is also destroyed last.
  std::unique_ptr<platform::fonts::FontSystem> system_ = testing::makeFontSystem();
  std::unique_ptr<platform::fonts::FontCatalog> catalog_ = testing::makeFontCatalog(*system_);
};

TEST_F(CodepointResolverTest, Table) {
  std::vector<Call> calls;
  catalog_->observeCalls([&](Call call) { calls.push_back(call); });
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.reason);
    // The arena and the map are declared before the resolver that gets the map's address, so they
    // are destroyed after it.
    config::Arena arena;
    config::FontCodepointMap map;
    // Entries are parsed in the order given, which the rule that a later entry wins depends on.
    for (const std::string_view entry : c.map) ASSERT_TRUE(map.parse(arena, entry));
    CodepointResolver resolver(heapAllocator(), collectionOf(c),
                               {.discover = catalog_.get(),
                                .codepoint_map = &map,
                                .styles = {true, c.bold_available, true, true}});
    // Needed for the cases that expect Index::sprite().
    resolver.setSpriteMetrics(Metrics{});
    for (const Lookup& lookup : c.lookups) {
      SCOPED_TRACE(fmt::format("U+{:04X}", std::uint32_t(lookup.codepoint)));
      // Drops what earlier work caused, so that only this lookup's questions are compared.
      calls.clear();
      // Capturing starts anew for each lookup, so a warning given only once appears in the first
      // lookup and must be absent from the next.
      testing::LogCapture captured;
      const std::optional<Index> answer = resolver.getIndex(lookup.codepoint, lookup.style, lookup.presentation);
      EXPECT_EQ(answer, lookup.answer);
      EXPECT_THAT(resolverLines(captured), ElementsAreArray(lookup.lines));
      EXPECT_THAT(calls, ElementsAreArray(lookup.calls));
      // A special index has no face, and getFace would return SpecialHasNoFace for it. The family
      // is read after the log and call checks because reading it may load the face.
      if (answer && !answer->isSpecial()) {
        EXPECT_EQ(familyOf(resolver, *answer), lookup.family);
      }
    }
  }
}

// Leaving `discover` out disables both the map and the search of installed fonts: U+0041 is mapped
// to DejaVu Sans but is answered by `plain`, and U+00E9, which `plain` lacks, has no answer.
TEST_F(CodepointResolverTest, WithoutDiscoveryNothingIsAdded) {
  config::Arena arena;
  config::FontCodepointMap map;
  ASSERT_TRUE(map.parse(arena, "U+0041=DejaVu Sans"));
  Collection collection(heapAllocator(), Collection::LoadOptions{.size = ten_points});
  ASSERT_TRUE(collection.addDeferred(deferred(fixtureFont("plain")), {}));
  CodepointResolver resolver(heapAllocator(), std::move(collection), {.codepoint_map = &map});
  EXPECT_EQ(resolver.getIndex(U'A', Style::regular, std::nullopt), regular(0));
  EXPECT_EQ(resolver.getIndex(0xE9, Style::regular, std::nullopt), none);
  // Still one entry, so the mapped font was not added either.
  EXPECT_EQ(resolver.collection().count(Style::regular), 1u);
  // Until the cell metrics are known, sprite code points are looked up as any other.
  EXPECT_EQ(resolver.getIndex(0x2500, Style::regular, std::nullopt), none);
  resolver.setSpriteMetrics(Metrics{});
  EXPECT_EQ(resolver.getIndex(0x2500, Style::regular, std::nullopt), Index::sprite());
}

// A collection without load options refuses deferred faces, so neither a map match nor a found
// fallback can join it. The mapped U+0041 falls through to the face already there.
TEST_F(CodepointResolverTest, WithoutLoadOptionsMapAndFallbackFacesCannotBeAdded) {
  config::Arena arena;
  config::FontCodepointMap map;
  ASSERT_TRUE(map.parse(arena, "U+0041=DejaVu Sans"));
  Collection collection(heapAllocator(), std::nullopt);
  // Made at its final size here, because addFace leaves the size alone without load options.
  // `deferred` serves only to open the font, which is moved out of its result.
  auto face = Face::initFromFont(std::move(*deferred(fixtureFont("plain")).font), ten_points);
  ASSERT_TRUE(face);
  ASSERT_TRUE(collection.addFace(std::move(*face), {}));
  CodepointResolver resolver(heapAllocator(), std::move(collection), {.discover = catalog_.get(), .codepoint_map = &map});
  testing::LogCapture captured;
  EXPECT_EQ(resolver.getIndex(U'A', Style::regular, std::nullopt), regular(0));
  EXPECT_EQ(resolver.getIndex(0xE9, Style::regular, std::nullopt), none);
  // The captured lines are compared whole: the map failure warns once, with the code point in
  // decimal (U+0041 is 65), while the failed fallback for U+00E9 logs nothing.
  EXPECT_THAT(captured.lines(), ElementsAre("warning(font_codepoint_resolver): codepoint override failed "
                                            "codepoint=65 err=error.DeferredLoadingUnavailable"));
}

TEST_F(CodepointResolverTest, AFallbackFontThatDoesNotOpenEndsTheSearch) {
  Collection collection(heapAllocator(), Collection::LoadOptions{.size = ten_points});
  ASSERT_TRUE(collection.addDeferred(deferred(fixtureFont("plain")), {}));
  CodepointResolver resolver(heapAllocator(), std::move(collection), {.discover = catalog_.get()});
  // Ranking has read the candidates' facts once, and opens no face for them again.
  ASSERT_TRUE(discovery::discover(*catalog_, heapAllocator(), {.codepoint = 0xE9}));
  testing::LogCapture captured;
  // Armed only after the discovery call above, so the single failure hits the opening of the
  // chosen font and not the ranking.
  system_->failNextFaceCreation();
  EXPECT_EQ(resolver.getIndex(0xE9, Style::regular, std::nullopt), none);
  EXPECT_THAT(captured.lines(), ElementsAre("warning(font_codepoint_resolver): fallback search failed with error "
                                            "err=error.OutOfMemory"));
  // Nothing was remembered: the next lookup finds the font.
  EXPECT_EQ(resolver.getIndex(0xE9, Style::regular, std::nullopt), regular(1));
}

TEST_F(CodepointResolverTest, AMapLookupThatFailsIsLoggedEachTimeAndPassedOver) {
  config::Arena arena;
  config::FontCodepointMap map;
  ASSERT_TRUE(map.parse(arena, "U+0041=DejaVu Sans"));
  Collection collection(heapAllocator(), Collection::LoadOptions{.size = ten_points});
  ASSERT_TRUE(collection.addDeferred(deferred(fixtureFont("plain")), {}));
  // Only the resolver gets the failing allocator; the collection was given the heap one, so adding
  // `plain` is not affected.
  testing::FailingAllocator failing(1, true);
  CodepointResolver resolver(failing, std::move(collection), {.discover = catalog_.get(), .codepoint_map = &map});
  testing::LogCapture captured;
  EXPECT_EQ(resolver.getIndex(U'A', Style::regular, std::nullopt), regular(0));
  EXPECT_EQ(resolver.getIndex(U'A', Style::regular, std::nullopt), regular(0));
  const std::string line = "warning(font_codepoint_resolver): codepoint override failed codepoint=65 err=error.OutOfMemory";
  // Two equal lines mean that the second lookup tried again. A mapped font that is not installed
  // behaves differently: the table expects its warning once, then silence.
  EXPECT_THAT(captured.lines(), ElementsAre(line, line));
  // A failed lookup leaves no cache entry, which is why it can be retried.
  EXPECT_EQ(resolver.descriptorCache().size(), 0u);
}

}  // namespace
}  // namespace nimbrel::font
