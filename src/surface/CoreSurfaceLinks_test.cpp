#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

using terminal::Pin;

const input::Mods super{input::Mods::super};

// The match under the pin as (column, row) of its first and last cells.
using Cells = std::pair<std::pair<int, int>, std::pair<int, int>>;

class LinksTest : public ::testing::Test {
 protected:
  std::optional<Cells> linkAt(TestSurface& s, std::uint16_t x, std::uint32_t y, input::Mods mods = super,
                              bool respect_mods = true) {
    const auto found = s.surface->linkAtPin(s.at(x, y), mods, respect_mods);
    EXPECT_TRUE(found);
    if (!found || !*found) return std::nullopt;
    EXPECT_EQ((*found)->action, LinkAction::open);
    EXPECT_FALSE((*found)->selection.rectangle);
    const auto cell = [&](const Pin& pin) {
      const auto point = *s.screen().pages.pointFromPin(terminal::point::Tag::active, pin);
      return std::pair<int, int>(point.x, point.y);
    };
    return Cells{cell((*found)->selection.start()), cell((*found)->selection.end())};
  }
};

TEST_F(LinksTest, EachOfTwoAddressesOnALineIsFoundUnderItsOwnCells) {
  TestSurface s(60, 4);
  s.feed("see https://a.example/x and https://b.example/yy, ok");
  // "https://a.example/x" is columns 4-22, "https://b.example/yy" columns 28-47.
  EXPECT_EQ(linkAt(s, 4, 0), (Cells{{4, 0}, {22, 0}}));
  EXPECT_EQ(linkAt(s, 22, 0), (Cells{{4, 0}, {22, 0}}));
  EXPECT_EQ(linkAt(s, 30, 0), (Cells{{28, 0}, {47, 0}}));
  EXPECT_EQ(linkAt(s, 47, 0), (Cells{{28, 0}, {47, 0}}));
  EXPECT_EQ(linkAt(s, 25, 0), std::nullopt);
  EXPECT_EQ(linkAt(s, 48, 0), std::nullopt);  // the comma is left out
}

TEST_F(LinksTest, AnAddressWrappedOverThreeRowsIsOneLink) {
  TestSurface s(20, 5);
  // The address starts at column 3 of row 0 and ends at column 6 of row 2.
  s.feed("go https://example.com/a/very/long/path/to/file end");
  EXPECT_EQ(linkAt(s, 10, 1), (Cells{{3, 0}, {6, 2}}));
  EXPECT_EQ(linkAt(s, 3, 0), (Cells{{3, 0}, {6, 2}}));
  EXPECT_EQ(linkAt(s, 6, 2), (Cells{{3, 0}, {6, 2}}));
  EXPECT_EQ(linkAt(s, 9, 2), std::nullopt);
}

TEST_F(LinksTest, TheHighlightsModifiersMustBeHeldWhenTheyCount) {
  TestSurface s(40, 4);
  s.feed("https://example.com");
  EXPECT_EQ(linkAt(s, 3, 0, input::Mods{}), std::nullopt);
  EXPECT_EQ(linkAt(s, 3, 0, input::Mods{input::Mods::super | input::Mods::shift}), std::nullopt);
  EXPECT_EQ(linkAt(s, 3, 0, super), (Cells{{0, 0}, {18, 0}}));
  // Lock keys and the side of a modifier do not count.
  EXPECT_EQ(linkAt(s, 3, 0, input::Mods{input::Mods::super | input::Mods::caps_lock | input::Mods::super_side}),
            (Cells{{0, 0}, {18, 0}}));
  EXPECT_EQ(linkAt(s, 3, 0, input::Mods{}, false), (Cells{{0, 0}, {18, 0}}));
}

TEST_F(LinksTest, APromptIsNotPartOfTheCommandsLink) {
  TestSurface s(40, 4);
  s.screen().cursor.semantic_content = 2;
  s.feed("./x");
  s.screen().cursor.semantic_content = 1;
  s.feed("./some/file.txt");
  EXPECT_EQ(linkAt(s, 6, 0), (Cells{{3, 0}, {17, 0}}));
}

TEST_F(LinksTest, NoLinksConfiguredFindsNothing) {
  TestSurface s(40, 4, {"--link="});
  s.feed("https://example.com");
  EXPECT_EQ(linkAt(s, 3, 0), std::nullopt);
}

// Links of the test's own in place of the configured ones, for the life of the object.
class OwnLinks {
 public:
  OwnLinks(CoreSurface& surface, std::span<Link> links)
      : surface_(surface), configured_(std::exchange(surface.config.links, links)) {}
  ~OwnLinks() { surface_.config.links = configured_; }

 private:
  CoreSurface& surface_;
  std::span<Link> configured_;
};

Link linkOf(std::string_view pattern) {
  return Link{.regex = *oni::Regex::compile(pattern), .highlight = {}, .action = LinkAction::open};
}

// A pattern matching the empty string moves on past the character it matched
// before, instead of searching the same place again.
TEST_F(LinksTest, AnEmptyMatchMovesTheSearchOn) {
  TestSurface s(40, 4);
  s.feed("a \xC3\xA9 bbb");
  Link links[] = {linkOf("b+|x*")};
  const OwnLinks own(*s.surface, links);
  EXPECT_EQ(linkAt(s, 5, 0), (Cells{{4, 0}, {6, 0}}));
  EXPECT_EQ(linkAt(s, 0, 0), std::nullopt);
}

// A search past the retry limit ends that link, and the next one is tried.
TEST_F(LinksTest, ASearchPastItsLimitEndsOnlyItsLink) {
  TestSurface s(40, 4);
  s.feed(std::string(30, 'a') + "b");
  Link links[] = {linkOf("^(a|aa)*$"), linkOf("a+b")};
  const OwnLinks own(*s.surface, links);
  EXPECT_EQ(linkAt(s, 3, 0), (Cells{{0, 0}, {30, 0}}));
}

}  // namespace
}  // namespace nimbrel::surface
