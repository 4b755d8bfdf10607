/*
 * Checks the values Face::getMetrics returns, first on small fixture fonts whose tables differ in
 * known ways, then on installed fonts against figures from fontTools. The fixture test starts each
 * expectation from one shared set of values, changes the fields the font should alter, and
 * compares the log lines too. Both tests open a Font at the pixel size of a DesiredSize and pass
 * the same size to the Face. The field list macro drives both comparisons, so a new field joins
 * them without edits to the loops.
 */
#include "font/FaceMetrics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "font/Face.h"
#include "support/FontFixtures.h"
#include "support/LogCapture.h"

namespace nimbrel::font {
namespace {

using ::testing::ElementsAreArray;
using platform::fonts::Font;

constexpr DesiredSize ten_pixels{.points = 10, .xdpi = 72, .ydpi = 72};

// The fixtures' design (scripts/gen-font-fixtures) at 10 pixels per em, where
// a font unit is 0.01 pixel: line 800/-200/100 in 'hhea', typographic
// 750/-250/50 and Windows 900/300 in 'OS/2', underline -120 thick 60,
// strikethrough 250 thick 50, cap and x height 690 and 480 in 'OS/2' and
// 700 and 500 in the outlines of H and x; the widest ASCII advance 600, and
// the ASCII glyphs from -150 to 700.
FaceMetrics designed() {
  // Lengths are font units times 0.01: a cap height of 690 gives 6.9, and ASCII glyphs from -150
  // to 700 give a box 8.5 high.
  return {
      .px_per_em = 10,
      .cell_width = 6,
      .ascent = 8,
      .descent = -2,
      .line_gap = 1,
      .underline_position = -1.2,
      .underline_thickness = 0.6,
      .strikethrough_position = 2.5,
      .strikethrough_thickness = 0.5,
      .cap_height = 6.9,
      .ex_height = 4.8,
      .ascii_height = 8.5,
      .ic_width = std::nullopt,
  };
}

template <class Change>
FaceMetrics designedWith(Change change) {
  FaceMetrics metrics = designed();
  change(metrics);
  return metrics;
}

struct Case {
  const char* fixture;
  FaceMetrics expected;
  std::vector<std::string> warnings;
};

// The fields differ in type, so plain doubles turn into filled optionals on the way into the
// lambda and one check serves them all. A failed ASSERT leaves only the lambda, and the remaining
// fields are still compared.
void expectNear(const FaceMetrics& actual, const FaceMetrics& expected) {
  const auto near = [](const char* field, std::optional<double> a, std::optional<double> e) {
    ASSERT_EQ(a.has_value(), e.has_value()) << field;
    if (a) {
      EXPECT_NEAR(*a, *e, 1e-9) << field;
    }
  };
#define NIMBREL_EXPECT_FIELD(name, type) near(#name, actual.name, expected.name);
  NIMBREL_FACE_METRICS_FIELDS(NIMBREL_EXPECT_FIELD)
#undef NIMBREL_EXPECT_FIELD
}

TEST(FaceMetrics, FixtureTables) {
  const std::string too_wide =
      "(getMetrics) Width of glyph '水' for font \"{}\" is greater than its advance (11.5 > 10), discarding "
      "ic_width metric.";
  const auto wide = [&](std::string name) {
    // Works on a copy, because replace changes the string in place; 2 is the length of the
    // placeholder. A name of 300 letters is expected whole, one of 2000 gives way to an error
    // text.
    return "warning(font_face): " + std::string(too_wide).replace(too_wide.find("{}"), 2, name);
  };
  // Heights from the outlines of H and x, for fonts whose 'OS/2' yields none; versions 0 and 1 of
  // that table have no such fields.
  const auto glyph_heights = [](FaceMetrics& m) {
    m.cap_height = 7;
    m.ex_height = 5;
  };
  // The line is expected from 'hhea' unless the font prefers its typographic values or 'hhea' is
  // zero. With the typographic values zero as well, the Windows pair 900/300 gives 9 and -3, its
  // descent turned negative.
  const Case cases[] = {
      {"plain", designedWith([](FaceMetrics& m) { m.ic_width = 10; }), {}},
      {"use-typo", designedWith([](FaceMetrics& m) { std::tie(m.ascent, m.descent, m.line_gap) = std::tuple(7.5, -2.5, 0.5); }), {}},
      {"zero-hhea", designedWith([](FaceMetrics& m) { std::tie(m.ascent, m.descent, m.line_gap) = std::tuple(7.5, -2.5, 0.5); }), {}},
      {"zero-hhea-typo", designedWith([](FaceMetrics& m) { std::tie(m.ascent, m.descent, m.line_gap) = std::tuple(9, -3, 0); }), {}},
      {"post-thickness-zero", designedWith([](FaceMetrics& m) {
         // A missing thickness does not take the position with it: -1 is still expected here,
         // while the next case expects neither.
         m.underline_position = -1;
         m.underline_thickness = std::nullopt;
       }), {}},
      {"post-zero", designedWith([](FaceMetrics& m) { m.underline_position = m.underline_thickness = std::nullopt; }), {}},
      {"strikeout-size-zero", designedWith([](FaceMetrics& m) {
         m.strikethrough_position = m.strikethrough_thickness = std::nullopt;
       }), {}},
      {"strikeout-position-zero", designedWith([](FaceMetrics& m) {
         m.strikethrough_position = 0;
         m.strikethrough_thickness = 0.4;
       }), {}},
      {"strikeout-thin", designedWith([](FaceMetrics& m) { m.strikethrough_thickness = std::nullopt; }), {}},
      {"os2-v0", designedWith(glyph_heights), {}},
      {"os2-v1", designedWith(glyph_heights), {}},
      {"os2-v5", designed(), {}},
      {"os2-v6", designedWith([&](FaceMetrics& m) {
         // With 'OS/2' rejected, the strikethrough has no other source and is left empty, the
         // heights fall back on the outlines, and the line stays as designed because 'hhea'
         // supplies it.
         glyph_heights(m);
         m.strikethrough_position = m.strikethrough_thickness = std::nullopt;
       }), {"warning(font_face): error parsing OS/2 table: error.OS2VersionNotSupported"}},
      {"short-os2", designedWith([&](FaceMetrics& m) {
         glyph_heights(m);
         m.strikethrough_position = m.strikethrough_thickness = std::nullopt;
       }), {"warning(font_face): error parsing OS/2 table: error.EndOfStream"}},
      {"short-post", designedWith([](FaceMetrics& m) { m.underline_position = m.underline_thickness = std::nullopt; }),
       {"warning(font_face): error parsing post table: error.EndOfStream"}},
      // The font's own line, which FreeType takes from the same 'hhea'.
      {"short-hhea", designed(), {"warning(font_face): error parsing hhea table: error.EndOfStream"}},
      {"wide-water", designed(), {wide("Nimbrel Wide")}},
      {"long-name-300", designed(), {wide(std::string(300, 'N'))}},
      {"long-name-2000", designed(), {wide("<Error getting font name>")}},
  };
  auto system = testing::makeFontSystem();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    auto font = Font::open(*system, testing::fixtureFont(c.fixture), 0, ten_pixels.pixels());
    ASSERT_TRUE(font);
    auto face = Face::initFromFont(std::move(*font), ten_pixels);
    ASSERT_TRUE(face);
    // Created after the face, so lines logged while loading stay out of the comparison.
    testing::LogCapture log;
    expectNear(face->getMetrics(), c.expected);
    EXPECT_THAT(log.lines(), ElementsAreArray(c.warnings));
  }
}

// fontTools' measurements of installed fonts (scripts/font-oracle): per
// font and size, each field's value.
struct OracleKey {
  std::string font;
  float points;
  std::uint16_t dpi;
  auto operator<=>(const OracleKey&) const = default;
};

// Each line holds the font up to a tab, then points, dpi, field name and value, split by blanks.
// Lines that agree in the first three collect under one key. A file that cannot be opened gives an
// empty map, which the caller's size check catches.
std::map<OracleKey, std::map<std::string, std::optional<double>>> oracleMetrics() {
  std::map<OracleKey, std::map<std::string, std::optional<double>>> measured;
  std::ifstream in(testing::fontFixturesFile("oracle-metrics.txt"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    OracleKey key;
    std::string field, value;
    std::getline(fields, key.font, '\t');
    fields >> key.points >> key.dpi >> field >> value;
    measured[key][field] = value == "none" ? std::nullopt : std::optional<double>(std::stod(value));
  }
  return measured;
}

std::map<std::string, std::optional<double>> fieldsOf(const FaceMetrics& metrics) {
  return {
#define NIMBREL_FIELD_ENTRY(name, type) {#name, metrics.name},
      NIMBREL_FACE_METRICS_FIELDS(NIMBREL_FIELD_ENTRY)
#undef NIMBREL_FIELD_ENTRY
  };
}

TEST(FaceMetrics, InstalledFontsMeasureAsFontToolsReadsTheirTables) {
  const auto oracle = oracleMetrics();
  ASSERT_EQ(oracle.size(), 9u);  // three fonts at three sizes
  auto system = testing::makeFontSystem();
  for (const auto& [key, expected] : oracle) {
    SCOPED_TRACE(key.font + " at " + std::to_string(key.points) + " points, " + std::to_string(key.dpi) + " dpi");
    const DesiredSize size{.points = key.points, .xdpi = key.dpi, .ydpi = key.dpi};
    auto font = Font::open(*system, key.font, 0, size.pixels());
    ASSERT_TRUE(font);
    auto face = Face::initFromFont(std::move(*font), size);
    ASSERT_TRUE(face);
    const auto actual = fieldsOf(face->getMetrics());
    // Equal counts, together with at() finding each expected name, mean that neither side has a
    // field the other lacks.
    ASSERT_EQ(expected.size(), actual.size());
    for (const auto& [field, value] : expected) {
      SCOPED_TRACE(field);
      ASSERT_EQ(actual.at(field).has_value(), value.has_value());
      if (value) {
        EXPECT_NEAR(*actual.at(field), *value, 1e-9);
      }
    }
  }
}

}  // namespace
}  // namespace nimbrel::font
