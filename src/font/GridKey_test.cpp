/*
 * Builds grid keys from command-line arguments and checks what they hold and when two of them
 * count as equal. `keyOf` parses the arguments into a configuration, builds a key from it and lets
 * the configuration go, so a test sees only what the key took over. The first test reads one key
 * field by field; the others compare keys with `==`, and by stored hash where the two should
 * agree.
 */
#include "font/GridKey.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "config/Config.h"
#include "support/ConfigTesting.h"

namespace nimbrel::font {
namespace {

constexpr DesiredSize thirteen_points{.points = 13, .xdpi = 72, .ydpi = 72};

// The configuration is destroyed on return, so a text the key pointed to instead of copying would
// dangle in the caller.
std::unique_ptr<GridKey> keyOf(std::vector<std::string_view> arguments, DesiredSize size = thirteen_points) {
  auto config = testing::configFromArgs(std::move(arguments));
  EXPECT_TRUE(config);
  auto key = std::make_unique<GridKey>();
  EXPECT_TRUE(key->build(*config, size));
  return key;
}

TEST(GridKeyTest, TakesEachStylesFamiliesWithTheirStyleAndVariationsAsCopies) {
  // Bold names two families, so its style name and variation must reach both requests. Italic is
  // switched off yet has a family: its request stays in the list, and only `styles` records the
  // switch.
  const auto key = keyOf({"--font-family=Reg", "--font-family-bold=B1", "--font-family-bold=B2",
                          "--font-style-bold=Heavy", "--font-variation-bold=wght=800", "--font-family-italic=It",
                          "--font-family-bold-italic=BI", "--font-codepoint-map=U+E000=Icons",
                          "--font-style-italic=false"});
  // The configuration is gone: everything read below lives in the key.
  ASSERT_EQ(key->descriptors.size(), 5u);
  // Each end is a running total of requests: 1 regular, 2 bold (3), 1 italic (4), 1 bold italic
  // (5).
  EXPECT_EQ(key->regular_end, 1u);
  EXPECT_EQ(key->bold_end, 3u);
  EXPECT_EQ(key->italic_end, 4u);
  EXPECT_EQ(key->bold_italic_end, 5u);
  struct Expected {
    std::string_view family;
    std::optional<std::string_view> style;
    bool bold, italic;
    std::size_t variations;
  };
  const std::vector<Expected> expected = {
      {"Reg", std::nullopt, false, false, 0},
      // A style name stands for the trait.
      {"B1", "Heavy", false, false, 1},
      {"B2", "Heavy", false, false, 1},
      {"It", std::nullopt, false, true, 0},
      {"BI", std::nullopt, true, true, 0},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const discovery::Descriptor& d = key->descriptors[i];
    EXPECT_EQ(d.family, expected[i].family) << i;
    // Looks one byte past the view's end: the stored text must be followed by a zero that the view
    // does not count.
    EXPECT_EQ(d.family->data()[d.family->size()], '\0') << i;
    EXPECT_EQ(d.style, expected[i].style) << i;
    EXPECT_EQ(d.bold, expected[i].bold) << i;
    EXPECT_EQ(d.italic, expected[i].italic) << i;
    EXPECT_EQ(d.variations.size(), expected[i].variations) << i;
    EXPECT_EQ(d.size, 13.0f) << i;
  }
  EXPECT_EQ(key->descriptors[1].variations[0].value, 800);
  ASSERT_EQ(key->codepoint_map.list.size(), 1u);
  EXPECT_EQ(key->codepoint_map.list[0].descriptor.family, "Icons");
  EXPECT_EQ(key->styles, (std::array<bool, 4>{true, true, false, true}));
}

TEST(GridKeyTest, KeysAreEqualExactlyWhenTheyDrawAlike) {
  struct Case {
    std::string_view reason;
    std::vector<std::string_view> a, b;
    bool same;
  };
  // The family moved between styles gives the same single request on both sides, since a style
  // name replaces the bold trait. Only the ends differ: `regular_end` is 1 in the first key and 0
  // in the second, while `bold_end` is 1 in both. The whole-value case shows that fractions are
  // dropped and not rounded, as 400.75 rounded would be 401 against 400.
  const std::vector<Case> cases = {
      {"the same settings", {"--font-family=Mono", "--adjust-cell-height=10%"},
       {"--font-family=Mono", "--adjust-cell-height=10%"}, true},
      {"settings that are not font settings", {}, {"--font-thicken=true", "--background=#102030"}, true},
      {"variation values are taken whole", {"--font-family=Mono", "--font-variation=wght=400.25"},
       {"--font-family=Mono", "--font-variation=wght=400.75"}, true},
      {"variation values", {"--font-family=Mono", "--font-variation=wght=400"},
       {"--font-family=Mono", "--font-variation=wght=401"}, false},
      // Variations belong to the families' requests.
      {"variations without a family", {}, {"--font-variation=wght=400"}, true},
      {"family order", {"--font-family=A", "--font-family=B"}, {"--font-family=B", "--font-family=A"}, false},
      {"a family moved to another style with the same style name",
       {"--font-family=Mono", "--font-style=Book"},
       {"--font-family-bold=Mono", "--font-style-bold=Book", "--font-style=Book"}, false},
      {"synthetic styles", {}, {"--font-synthetic-style=no-bold"}, false},
      {"a style switched off", {}, {"--font-style-bold=false"}, false},
      {"a code point map", {}, {"--font-codepoint-map=U+E000=Icons"}, false},
      {"a code point map's range", {"--font-codepoint-map=U+E000=Icons"}, {"--font-codepoint-map=U+E001=Icons"},
       false},
      {"a percentage against pixels", {"--adjust-cell-width=2%"}, {"--adjust-cell-width=2"}, false},
  };
  for (const Case& c : cases) {
    const auto a = keyOf(c.a);
    const auto b = keyOf(c.b);
    EXPECT_EQ(*a == *b, c.same) << c.reason;
    EXPECT_EQ(a->hash == b->hash, c.same) << c.reason;
  }
}

TEST(GridKeyTest, EverySizeFieldAndEveryAdjustmentMakesItsOwnKey) {
  std::vector<std::unique_ptr<GridKey>> keys;
  keys.push_back(keyOf({}));
  keys.push_back(keyOf({}, {.points = 14, .xdpi = 72, .ydpi = 72}));
  keys.push_back(keyOf({}, {.points = 13, .xdpi = 96, .ydpi = 72}));
  keys.push_back(keyOf({}, {.points = 13, .xdpi = 72, .ydpi = 96}));
  std::vector<std::string> adjustments;
  // All adjustments use the value 3, so these keys differ only in which metric is adjusted.
  for (std::string_view name : {"cell-width", "cell-height", "font-baseline", "underline-position",
                                "underline-thickness", "strikethrough-position", "strikethrough-thickness",
                                "overline-position", "overline-thickness", "cursor-thickness", "cursor-height",
                                "box-thickness", "icon-height"}) {
    adjustments.push_back("--adjust-" + std::string(name) + "=3");
  }
  for (const std::string& adjustment : adjustments) keys.push_back(keyOf({adjustment}));
  // Four sizes and thirteen adjustments make 17 keys, compared as 136 pairs.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (std::size_t j = i + 1; j < keys.size(); ++j) {
      EXPECT_FALSE(*keys[i] == *keys[j]) << i << " " << j;
      EXPECT_NE(keys[i]->hash, keys[j]->hash) << i << " " << j;
    }
  }
}

TEST(GridKeyTest, KeysWhoseHashesCollideAreStillToldApart) {
  const auto a = keyOf({"--font-family=Mono"});
  const auto b = keyOf({"--font-family=Other"});
  // Forces the collision, so only the comparison of the fields can tell the keys apart.
  b->hash = a->hash;
  EXPECT_FALSE(*a == *b);
  // Built apart from `a`, in its own arena: equality must go by the contents, not by addresses.
  const auto c = keyOf({"--font-family=Mono"});
  EXPECT_TRUE(*a == *c);
}

}  // namespace
}  // namespace nimbrel::font
