#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/LogCapture.h"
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

// Surfaces of 10 × 20 pixel cells without padding, pointed at cell centres.
class LinkAtPointTest : public ::testing::Test {
 protected:
  static void sizeCells(TestSurface& s, std::uint32_t cols, std::uint32_t rows) {
    s.surface->size = {.screen_width = cols * 10, .screen_height = rows * 20, .cell_width = 10, .cell_height = 20};
  }
  static Result<std::optional<CoreSurface::PointLink>> at(TestSurface& s, int x, int y, input::Mods mods) {
    s.surface->mouse.mods = mods;
    return s.surface->linkAtPoint(float(x * 10 + 5), float(y * 20 + 5));
  }
};

// "https://osc.example/x" as a hyperlink whose text is another address the
// default pattern also matches, then that address as plain text.
constexpr std::string_view hyperlinked_text =
    "\x1b]8;;https://osc.example/x\x1b\\https://text.example\x1b]8;;\x1b\\ https://text.example";

TEST_F(LinkAtPointTest, SuperOnAHyperlinkCellBeatsAMatchingPattern) {
  TestSurface s(60, 4);
  sizeCells(s, 60, 4);
  s.feed(hyperlinked_text);

  const auto hyperlink = *at(s, 3, 0, super);
  ASSERT_TRUE(hyperlink);
  EXPECT_EQ(hyperlink->kind, CoreSurface::PointLink::Kind::hyperlink);
  EXPECT_EQ(hyperlink->selection.start(), s.at(3, 0));
  EXPECT_EQ(hyperlink->selection.end(), s.at(3, 0));
  const terminal::Pin pin = s.at(3, 0);
  const terminal::Page& page = pin.node->page;
  EXPECT_EQ(CoreSurface::hyperlinkUri(page, page.getCells(page.getRow(pin.y))[pin.x]), "https://osc.example/x");

  // The plain address after it is the pattern's.
  const auto pattern = *at(s, 25, 0, super);
  ASSERT_TRUE(pattern);
  EXPECT_EQ(pattern->kind, CoreSurface::PointLink::Kind::pattern);
  EXPECT_EQ(pattern->selection.start(), s.at(21, 0));
  EXPECT_EQ(pattern->selection.end(), s.at(40, 0));

  // Without super neither counts: the pattern's highlight needs it too.
  EXPECT_EQ(*at(s, 3, 0, input::Mods{}), std::nullopt);
  EXPECT_EQ(*at(s, 3, 0, input::Mods{input::Mods::super | input::Mods::ctrl}), std::nullopt);
}

TEST_F(LinkAtPointTest, ACellWithoutAHyperlinkHasNoUri) {
  TestSurface s(20, 2);
  s.feed("plain");
  const terminal::Pin pin = s.at(1, 0);
  const terminal::Page& page = pin.node->page;
  EXPECT_EQ(CoreSurface::hyperlinkUri(page, page.getCells(page.getRow(pin.y))[pin.x]), std::nullopt);
}

// Super and shift held over the hyperlink: it is found only when shift is
// dropped, which happens while the program reports the mouse and does not
// capture shift.
TEST_F(LinkAtPointTest, ShiftCountsUnlessTheMouseIsReportedAndShiftNotCaptured) {
  constexpr std::string_view no_request = "", asks_capture = "\x1b[>1s", refuses_capture = "\x1b[>0s";
  struct Case {
    bool reporting;
    std::string_view capture;
    std::string_view request;
    bool found;
  } cases[] = {
      {false, "always", no_request, false},      {false, "never", no_request, false},
      {false, "true", asks_capture, false},      {false, "false", refuses_capture, false},
      {true, "always", no_request, false},       {true, "always", asks_capture, false},
      {true, "always", refuses_capture, false},  {true, "never", no_request, true},
      {true, "never", asks_capture, true},       {true, "never", refuses_capture, true},
      {true, "true", no_request, false},         {true, "true", asks_capture, false},
      {true, "true", refuses_capture, true},     {true, "false", no_request, true},
      {true, "false", asks_capture, false},      {true, "false", refuses_capture, true},
  };
  for (const Case& c : cases) {
    const std::string option = "--mouse-shift-capture=" + std::string(c.capture);
    TestSurface s(60, 4, {option});
    sizeCells(s, 60, 4);
    s.feed(hyperlinked_text);
    if (c.reporting) s.feed("\x1b[?1000h");
    s.feed(c.request);
    const auto found = *at(s, 3, 0, input::Mods{input::Mods::super | input::Mods::shift});
    EXPECT_EQ(found.has_value(), c.found) << "reporting " << c.reporting << " capture " << c.capture << " request "
                                          << (c.request.empty() ? "none" : c.request.substr(3));
    if (found) {
      EXPECT_EQ(found->kind, CoreSurface::PointLink::Kind::hyperlink);
    }
  }
}

// The surface has grown before the terminal did: the point's cell is
// beyond the terminal's grid.
TEST_F(LinkAtPointTest, APointWithoutACellIsLoggedAndFindsNothing) {
  TestSurface s(20, 4);
  sizeCells(s, 40, 8);
  s.feed("https://example.com");
  const nimbrel::testing::LogCapture captured;
  EXPECT_EQ(*at(s, 30, 6, super), std::nullopt);
  EXPECT_THAT(captured.lines(), ::testing::ElementsAre("warning(surface): failed to get pin for clicked point"));
}

}  // namespace
}  // namespace nimbrel::surface
