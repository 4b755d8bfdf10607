/*
 * Checks the collections that keys load into by writing every entry as a short text and comparing
 * whole lists. `fill` lays out a key by hand, without a configuration; `describe` turns the loaded
 * entries into the texts that the table of cases expects, and the captured log lines are compared
 * in order. The remaining tests cover face sizes, the release of memory after a failure at each
 * allocation in turn, and a face that cannot be made. The cases depend on the fonts that the test
 * catalog offers.
 */
#include "font/LoadCollection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "support/FontFixtures.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"

namespace nimbrel::font {
namespace {

using ::testing::ElementsAreArray;
using Synthetic = config::FontSyntheticStyle;

// At 72 dpi a point is a pixel, so 10 points make 10 * 72 / 72 = 10 pixels.
constexpr DesiredSize ten_points{.points = 10, .xdpi = 72, .ydpi = 72};
constexpr std::uint32_t wght = 0x77676874;

// A configured family of one style, with the variation settings of that style.
struct Family {
  std::string_view name;
  // Empty by default, so a case can write a family as its name alone.
  std::vector<config::FontVariation> variations{};
};

// The key the grid set builds from these settings: bold families ask for
// the bold trait, italic ones for italic, as no style name is given.
void fill(GridKey& key, const std::array<std::vector<Family>, 4>& families) {
  // In the order of the outer array, so that index `s` picks both a style's families and the end
  // to be set for them.
  std::array<std::size_t*, 4> ends = {&key.regular_end, &key.bold_end, &key.italic_end, &key.bold_italic_end};
  // Styles without families are visited too, and their end repeats the one before. One regular and
  // one bold family give the ends 1, 2, 2, 2, so the italic and bold italic slices are empty. An
  // end left at 0 after a larger one would make the slice's length wrap around.
  for (std::size_t s = 0; s < families.size(); ++s) {
    for (const Family& family : families[s]) {
      // The descriptor holds the points set in the key at this moment, so `font_size` has to be
      // set before `fill` is called.
      discovery::Descriptor descriptor{.family = family.name,
                                       .size = key.font_size.points,
                                       .bold = s == 1 || s == 3,
                                       .italic = s == 2 || s == 3};
      for (const config::FontVariation& variation : family.variations) {
        // The variations are stored in the key's arena and so live as long as the key, which
        // discovery's faces may rely on. A failed ASSERT leaves only this helper; the calling test
        // goes on.
        ASSERT_TRUE(descriptor.variations.append(key.arena, variation));
      }
      ASSERT_TRUE(key.descriptors.append(key.arena, descriptor));
    }
    *ends[s] = key.descriptors.size();
  }
}

// Gives "?" when the name cannot be read, so the failure shows up as a mismatch in the compared
// list. The name is copied into a string before the local buffer goes.
std::string fullName(const platform::fonts::Font& font) {
  std::array<char, 256> buffer;
  const auto name = font.fullName(buffer);
  return name ? std::string(*name) : std::string("?");
}

// An entry as the tables below write it: the font's full name, how a
// synthetic face draws it, whether it is a fallback, and what an alias
// stands for.
std::string describe(const Collection::Entry& entry) {
  // An alias is written through its target and returns here, so a fallback mark on the alias entry
  // itself is not shown. An alias of the regular face reads "alias of DejaVu Sans Mono".
  if (const auto* alias = std::get_if<Collection::Entry::Alias>(&entry.face)) {
    return "alias of " + describe(*alias->target);
  }
  std::string text;
  // The entry's state shows in the text: a face already loaded is written by name and drawing, one
  // only discovered gets "deferred". This lets the tables tell which configured faces the
  // completion of styles had to open.
  if (const auto* face = std::get_if<Face>(&entry.face)) {
    text = fullName(face->font);
    // Slant and stroke are tested separately, since a synthetic bold italic made from the italic
    // has both and reads "slanted stroked".
    if (face->font.shear() != 0) text += " slanted";
    if (face->synthetic_bold) text += " stroked";
  } else {
    text = fullName(*std::get<DeferredFace>(entry.face).font) + " deferred";
  }
  return entry.fallback ? text + " fallback" : text;
}

// Keeps the list's order, which is part of what the cases check: configured or completed faces
// first, then the fallbacks.
std::vector<std::string> describe(Collection& collection, Style style) {
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < collection.count(style); ++i) {
    entries.push_back(describe(**collection.getEntry(Collection::Index(style, std::uint16_t(i)))));
  }
  return entries;
}

// What each regular list ends with, in the order the loader adds it. The emoji font is "deferred"
// because it is only discovered, while the other two are made from memory at once.
const std::vector<std::string> embedded_regular = {"JetBrains Mono Regular fallback", "FontAwesome fallback",
                                                   "Noto Color Emoji deferred fallback"};
const std::string embedded_bold = "JetBrains Mono Bold fallback";
const std::string embedded_italic = "JetBrains Mono Italic fallback";
const std::string embedded_bold_italic = "JetBrains Mono Bold Italic fallback";

// Takes the configured entries by value and appends the embedded ones, so the shared lists stay
// unchanged. One configured family before `embedded_regular` gives four entries.
std::vector<std::string> then(std::vector<std::string> configured, const std::vector<std::string>& embedded) {
  configured.insert(configured.end(), embedded.begin(), embedded.end());
  return configured;
}

// One load: the families and the permitted synthetic styles going in, the log lines and the four
// lists, or an error, coming out.
struct Case {
  std::string_view reason;
  // regular, bold, italic, bold_italic
  std::array<std::vector<Family>, 4> families;
  Synthetic synthetic;
  // Compared whole and in order, so a line too many fails the case as much as a missing one.
  // Failed loads are held to it too.
  std::vector<std::string> lines;
  // Each list as describe() writes it; empty when loading fails.
  std::array<std::vector<std::string>, 4> lists{};
  Error error = Error::OutOfMemory;  // when the lists are empty
};

// The default value permits bold, italic and bold italic alike; the zero below permits none.
constexpr Synthetic all_synthetic{};
constexpr Synthetic no_synthetic{0};

const std::vector<Case>& cases() {
  // The lines show the order of completion: italic, bold, then bold italic. Bold italic is drawn
  // from the configured bold if there is one, otherwise by stroking the synthetic italic. If it
  // may not be synthesised it becomes an alias of the regular face, even where a bold or a
  // synthetic italic is at hand. A face inspected as a possible base is no longer deferred, which
  // is why the emoji family passed over in one case is listed without that word.
  static const std::vector<Case> table = {
      {.reason = "no families: only the fonts of the core and the emoji font",
       .families = {},
       .synthetic = all_synthetic,
       .lines = {},
       .lists = {embedded_regular, {embedded_bold}, {embedded_italic}, {embedded_bold_italic}}},
      {.reason = "a regular family only, every style synthesised",
       .families = {{{{"DejaVu Sans Mono"}}, {}, {}, {}}},
       .synthetic = all_synthetic,
       .lines = {"info(font_shared_grid_set): font regular: DejaVu Sans Mono",
                 "info(font_collection): font synthetic italic created family=DejaVu Sans Mono",
                 "info(font_collection): synthetic italic face created",
                 "info(font_collection): font synthetic bold created family=DejaVu Sans Mono",
                 "info(font_collection): synthetic bold face created",
                 "info(font_collection): font synthetic bold created family=DejaVu Sans Mono",
                 "info(font_collection): synthetic bold italic face created from italic"},
       .lists = {then({"DejaVu Sans Mono"}, embedded_regular),
                 {"DejaVu Sans Mono stroked", embedded_bold},
                 {"DejaVu Sans Mono slanted", embedded_italic},
                 {"DejaVu Sans Mono slanted stroked", embedded_bold_italic}}},
      {.reason = "a regular family only, synthetic styles forbidden: aliases of the regular face",
       .families = {{{{"DejaVu Sans Mono"}}, {}, {}, {}}},
       .synthetic = no_synthetic,
       .lines = {"info(font_shared_grid_set): font regular: DejaVu Sans Mono",
                 "info(font_collection): italic style not available and synthetic italic disabled",
                 "info(font_collection): bold style not available and synthetic bold disabled",
                 "info(font_collection): bold italic style not available and synthetic bold italic disabled"},
       .lists = {then({"DejaVu Sans Mono"}, embedded_regular),
                 {"alias of DejaVu Sans Mono", embedded_bold},
                 {"alias of DejaVu Sans Mono", embedded_italic},
                 {"alias of DejaVu Sans Mono", embedded_bold_italic}}},
      {.reason = "only synthetic bold italic forbidden: the other two are still synthesised",
       .families = {{{{"DejaVu Sans Mono"}}, {}, {}, {}}},
       .synthetic = Synthetic{Synthetic::flag("bold") | Synthetic::flag("italic")},
       .lines = {"info(font_shared_grid_set): font regular: DejaVu Sans Mono",
                 "info(font_collection): font synthetic italic created family=DejaVu Sans Mono",
                 "info(font_collection): synthetic italic face created",
                 "info(font_collection): font synthetic bold created family=DejaVu Sans Mono",
                 "info(font_collection): synthetic bold face created",
                 "info(font_collection): bold italic style not available and synthetic bold italic disabled"},
       .lists = {then({"DejaVu Sans Mono"}, embedded_regular),
                 {"DejaVu Sans Mono stroked", embedded_bold},
                 {"DejaVu Sans Mono slanted", embedded_italic},
                 {"alias of DejaVu Sans Mono", embedded_bold_italic}}},
      {.reason = "a configured bold family: bold italic is the synthetic italic of bold",
       .families = {{{{"DejaVu Sans Mono"}}, {{"DejaVu Sans Mono"}}, {}, {}}},
       .synthetic = all_synthetic,
       .lines = {"info(font_shared_grid_set): font regular: DejaVu Sans Mono",
                 "info(font_shared_grid_set): font bold: DejaVu Sans Mono Bold",
                 "info(font_collection): font synthetic italic created family=DejaVu Sans Mono",
                 "info(font_collection): synthetic italic face created",
                 "info(font_collection): font synthetic italic created family=DejaVu Sans Mono",
                 "info(font_collection): synthetic bold italic face created from bold"},
       .lists = {then({"DejaVu Sans Mono"}, embedded_regular),
                 {"DejaVu Sans Mono Bold", embedded_bold},
                 {"DejaVu Sans Mono slanted", embedded_italic},
                 {"DejaVu Sans Mono Bold slanted", embedded_bold_italic}}},
      {.reason = "a colour-only first family without \"A\" is passed over as the base",
       .families = {{{{"Noto Color Emoji"}, {"DejaVu Sans Mono"}}, {}, {}, {}}},
       .synthetic = no_synthetic,
       .lines = {"info(font_shared_grid_set): font regular: Noto Color Emoji",
                 "info(font_shared_grid_set): font regular: DejaVu Sans Mono",
                 "info(font_collection): italic style not available and synthetic italic disabled",
                 "info(font_collection): bold style not available and synthetic bold disabled",
                 "info(font_collection): bold italic style not available and synthetic bold italic disabled"},
       .lists = {then({"Noto Color Emoji", "DejaVu Sans Mono"}, embedded_regular),
                 {"alias of DejaVu Sans Mono", embedded_bold},
                 {"alias of DejaVu Sans Mono", embedded_italic},
                 {"alias of DejaVu Sans Mono", embedded_bold_italic}}},
      {.reason = "a colour-only sole regular family cannot be the base",
       .families = {{{{"Noto Color Emoji"}}, {}, {}, {}}},
       .synthetic = all_synthetic,
       .lines = {"info(font_shared_grid_set): font regular: Noto Color Emoji"},
       .error = Error::DefaultUnavailable},
      {.reason = "a bold family without a bold face but with a variation set is found again without bold",
       .families = {{{{"DejaVu Sans Mono"}}, {{"Nimbrel Mono", {{.id = wght, .value = 700}}}}, {}, {}}},
       .synthetic = no_synthetic,
       .lines = {"info(font_shared_grid_set): font regular: DejaVu Sans Mono",
                 "info(font_shared_grid_set): font bold: Nimbrel Mono Regular",
                 "info(font_collection): italic style not available and synthetic italic disabled",
                 "info(font_collection): bold italic style not available and synthetic bold italic disabled"},
       .lists = {then({"DejaVu Sans Mono"}, embedded_regular),
                 {"Nimbrel Mono Regular deferred", embedded_bold},
                 {"alias of DejaVu Sans Mono", embedded_italic},
                 {"alias of DejaVu Sans Mono", embedded_bold_italic}}},
      {.reason = "a bold family without a bold face and without variations is not found",
       .families = {{{{"DejaVu Sans Mono"}}, {{"Nimbrel Mono"}}, {}, {}}},
       .synthetic = no_synthetic,
       .lines = {"info(font_shared_grid_set): font regular: DejaVu Sans Mono",
                 "warning(font_shared_grid_set): font-family bold not found: Nimbrel Mono",
                 "info(font_collection): italic style not available and synthetic italic disabled",
                 "info(font_collection): bold style not available and synthetic bold disabled",
                 "info(font_collection): bold italic style not available and synthetic bold italic disabled"},
       .lists = {then({"DejaVu Sans Mono"}, embedded_regular),
                 {"alias of DejaVu Sans Mono", embedded_bold},
                 {"alias of DejaVu Sans Mono", embedded_italic},
                 {"alias of DejaVu Sans Mono", embedded_bold_italic}}},
      {.reason = "a regular family that is not installed is warned of; nothing is left to complete",
       .families = {{{{"Nimbrel Missing"}}, {}, {}, {}}},
       .synthetic = all_synthetic,
       .lines = {"warning(font_shared_grid_set): font-family regular not found: Nimbrel Missing"},
       .lists = {embedded_regular, {embedded_bold}, {embedded_italic}, {embedded_bold_italic}}},
  };
  return table;
}

class LoadCollectionTest : public ::testing::Test {
 protected:
  // Declared before the catalog, which is made from it: members are destroyed in reverse order, so
  // the system outlives the catalog.
  std::unique_ptr<platform::fonts::FontSystem> system_ = testing::makeFontSystem();
  std::unique_ptr<platform::fonts::FontCatalog> catalog_ = testing::makeFontCatalog(*system_);
};

TEST_F(LoadCollectionTest, Table) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.reason);
    // A new key for each case, declared before the collection so that it is destroyed after it;
    // the collection points into the key.
    GridKey key;
    // Set before `fill`, which copies the points into every request.
    key.font_size = ten_points;
    fill(key, c.families);
    testing::LogCapture captured;
    // The permitted styles are passed apart from the key, whose own `synthetic` field keeps its
    // default in all cases.
    Result<Collection> collection = loadCollection(heapAllocator(), *catalog_, key, c.synthetic);
    EXPECT_THAT(captured.lines(), ElementsAreArray(c.lines));
    // An empty regular list can stand for a failed load because a load that succeeds has at least
    // the embedded regular face in it.
    if (c.lists[0].empty()) {
      ASSERT_FALSE(collection);
      EXPECT_EQ(collection.error(), c.error);
      continue;
    }
    ASSERT_TRUE(collection) << errorName(collection.error());
    for (const Style style : {Style::regular, Style::bold, Style::italic, Style::bold_italic}) {
      EXPECT_THAT(describe(*collection, style), ElementsAreArray(c.lists[std::size_t(style)])) << input::enumName(style);
    }
    EXPECT_EQ(collection->loadOptions()->size, ten_points);
    // Compares addresses: the collection must refer to the key's own modifiers and not to a copy
    // of them.
    EXPECT_EQ(collection->loadOptions()->metric_modifiers, &key.metric_modifiers);
  }
}

TEST_F(LoadCollectionTest, EmbeddedBoldFacesAreWeightedAndEveryFaceIsAtTheKeysSize) {
  GridKey key;
  // A resolution other than 72 dpi makes points and pixels differ, so a mix-up of the two would
  // show.
  key.font_size = {.points = 14, .xdpi = 96, .ydpi = 96};
  Result<Collection> collection = loadCollection(heapAllocator(), *catalog_, key, all_synthetic);
  ASSERT_TRUE(collection);
  for (const Style style : {Style::regular, Style::bold, Style::italic, Style::bold_italic}) {
    // The key has no families, so nothing is configured or completed and index 0 of each list is
    // the embedded text face.
    Face& face = **collection->getFace(Collection::Index(style, 0));
    EXPECT_EQ(face.size, key.font_size) << input::enumName(style);
    // The face keeps the size in points, while its font works in pixels: 14 * 96 / 72 is about
    // 18.67.
    EXPECT_DOUBLE_EQ(face.font.size(), 14.0 * 96 / 72) << input::enumName(style);
  }
  // FontAwesome's icons, which JetBrains Mono leaves to it.
  Face& icons = **collection->getFace(Collection::Index(Style::regular, 1));
  // U+F000 lies in Unicode's private use area, where each font puts glyphs of its own choosing.
  // The check after this one makes sure the text face, which comes first in the list, does not
  // claim it.
  EXPECT_TRUE(icons.glyphIndex(0xF000));
  EXPECT_FALSE((*collection->getFace(Collection::Index(Style::regular, 0)))->glyphIndex(0xF000));
}

TEST_F(LoadCollectionTest, AFailedLoadReleasesEverything) {
  GridKey key;
  key.font_size = ten_points;
  // Regular and bold families, with the other two styles left to be synthesised, take the load
  // through discovery, completion and the embedded faces. The key has its own allocator, so the
  // bytes counted below are those of the load alone.
  fill(key, {{{{"DejaVu Sans Mono"}}, {{"DejaVu Sans Mono"}}, {}, {}}});
  testing::LogCapture quiet;
  // Moves the failure one allocation further each round and has no upper bound: the loop ends with
  // the first load that gets through before the failure is due.
  for (std::size_t fail_at = 1;; ++fail_at) {
    testing::FailingAllocator allocator(fail_at);
    {
      Result<Collection> collection = loadCollection(allocator, *catalog_, key, all_synthetic);
      if (collection) {
        // Confirms that the load succeeded because no allocation failed, and not because a failure
        // was swallowed on the way.
        EXPECT_FALSE(allocator.failed());
        // Discovery, the lists and the aliases all allocated on the way.
        EXPECT_GT(fail_at, 10u);
        break;
      }
      // The failure must come out as it was, whichever step it struck, and not be turned into
      // another error or into a missing font.
      EXPECT_EQ(collection.error(), Error::OutOfMemory) << fail_at;
    }
    // Read after the inner block has ended, when the result is destroyed too, so whatever is still
    // counted was leaked by the failed load.
    EXPECT_EQ(allocator.live_bytes, 0u) << fail_at;
  }
}

TEST_F(LoadCollectionTest, AnEmbeddedFaceThatCannotBeMadeEndsTheLoad) {
  GridKey key;
  key.font_size = ten_points;
  // With no configured families, the first face to be created is the first embedded one, so the
  // failure strikes there.
  system_->failNextFaceCreation();
  const Result<Collection> collection = loadCollection(heapAllocator(), *catalog_, key, all_synthetic);
  ASSERT_FALSE(collection);
  // The error from making the face is handed on unchanged; an embedded face is not skipped as a
  // family that is not installed would be.
  EXPECT_EQ(collection.error(), Error::OutOfMemory);
}

}  // namespace
}  // namespace nimbrel::font
