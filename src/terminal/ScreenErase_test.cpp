// SGR attributes on the cursor's style with its registration in the page,
// including running out of memory; clearing rows and resetting soft wraps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/LogCapture.h"
#include "terminal/TestPrint.h"
#include "terminal/sgr/TestParams.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using nimbrel::testing::LogCapture;
using Tag = sgr::Attribute::Tag;

// Reads the page's own entry rather than the cursor's copy, so a stale id shows. It is for nonzero
// ids, as the default style has no entry.
const Style& registeredStyle(const Screen& screen) {
  const Page& page = screen.cursorPage();
  return page.styles.get(page.memory.data(), screen.cursor.style_id);
}

// The lowest byte is the first channel: 5000 is 0x1388 and gives 136, 19, 0.
Style colour(std::uint32_t value) {
  return foreground({std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16)});
}

// The attributes are applied in order to one screen, and `expected` is the style after the last.
struct AttributeCase {
  const char* description;
  std::vector<sgr::Attribute> attributes;
  Style expected;
};

Style withFlags(std::uint16_t bits) {
  Style style;
  style.flags.bits = bits;
  return style;
}

Style paletteForeground(std::uint8_t index) {
  Style style;
  style.fg_color = Style::Color::fromPalette(index);
  return style;
}

class SetAttribute : public ::testing::TestWithParam<AttributeCase> {};

// Every step has to succeed and leave the screen intact, so a reference lost by a style in the
// middle of a case is noticed at that step.
TEST_P(SetAttribute, ChangesAndRegistersTheCursorStyle) {
  const AttributeCase& test = GetParam();
  CountingAllocator allocator;
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 10, .rows = 3});
  for (const sgr::Attribute& attribute : test.attributes) {
    ASSERT_TRUE(screen->setAttribute(attribute));
    ASSERT_SCREEN_INTACT(*screen);
  }
  EXPECT_EQ(screen->cursor.style, test.expected);
  // Id 0 and the default style go together, in both directions.
  EXPECT_EQ(screen->cursor.style_id == 0, test.expected.isDefault());
  if (screen->cursor.style_id != 0) {
    EXPECT_EQ(registeredStyle(*screen), test.expected);
  }
}

// These repeat the positions of the style's flag bits and have to change with them.
constexpr std::uint16_t bold_bit = 1u << 0;
constexpr std::uint16_t italic_bit = 1u << 1;

// The second case sets three flags and expects one reset to leave italic alone. The last returns
// to the default style, so it also checks that the id goes back to 0.
INSTANTIATE_TEST_SUITE_P(
    Attributes, SetAttribute,
    ::testing::Values(
        AttributeCase{"bold", {sgr::Attribute::plain(Tag::bold)}, withFlags(bold_bit)},
        AttributeCase{"reset bold clears bold and faint",
                      {sgr::Attribute::plain(Tag::bold), sgr::Attribute::plain(Tag::faint),
                       sgr::Attribute::plain(Tag::italic), sgr::Attribute::plain(Tag::reset_bold)},
                      withFlags(italic_bit)},
        AttributeCase{"bright foreground by name",
                      {sgr::Attribute::withName(Tag::_8_bright_fg, sgr::ColorName::bright_red)},
                      paletteForeground(9)},
        AttributeCase{"unset after an RGB background gives the default style",
                      {sgr::Attribute::withRgb(Tag::direct_color_bg, {1, 2, 3}), sgr::Attribute::plain(Tag::unset)},
                      Style{}}),
    [](const auto& info) { return caseName(info.param.description); });

// An unknown attribute is reported as success, since nothing had to be registered. Comparing the
// id as well as the style shows that the registration was left alone.
TEST(SetAttribute, UnknownLeavesStyleAndRegistrationAlone) {
  CountingAllocator allocator;
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 10, .rows = 3});
  ASSERT_TRUE(screen->setAttribute(sgr::Attribute::plain(Tag::bold)));
  const StyleSet::Id id = screen->cursor.style_id;
  const std::uint16_t params[] = {99};
  EXPECT_TRUE(screen->setAttribute(sgr::Attribute::unknownRun(params, params)));
  EXPECT_EQ(screen->cursor.style, withFlags(bold_bit));
  EXPECT_EQ(screen->cursor.style_id, id);
  EXPECT_SCREEN_INTACT(*screen);
}

// Leaves the cursor's page without room for another style, so that registering a new one has to
// allocate. The cursor comes out with colour(1), which the test below expects to find again after
// a failure. The tests count the allocations made here and then run it again, so it must make the
// same number each time.
ScreenPtr screenWithFullStyleSet(Allocator& allocator) {
  ScreenPtr screen = *Screen::create(allocator, {.cols = 1000, .rows = 100});
  EXPECT_TRUE(fillLastStyleSet(*screen));
  return screen;
}

// Every allocation setAttribute makes, failed in turn: the error comes back
// and the cursor keeps its old style, registered.
TEST(SetAttribute, OutOfMemoryKeepsTheOldStyle) {
  const std::size_t setup = allocationsOf(screenWithFullStyleSet);
  const sgr::Attribute attribute = sgr::Attribute::withRgb(Tag::direct_color_fg, {7, 7, 7});
  // The first round fails the first allocation after the setup, and each further round fails the
  // one after that. If setAttribute made two, rounds one and two would fail and the third would go
  // through and end the loop.
  for (std::size_t failing = setup + 1;; ++failing) {
    FailingAllocator allocator(failing);
    const ScreenPtr screen = screenWithFullStyleSet(allocator);
    // A failure during the setup would mean that the count is off and the round tests the wrong
    // allocation.
    ASSERT_FALSE(allocator.failed());
    const Result<void> result = screen->setAttribute(attribute);
    ASSERT_SCREEN_INTACT(*screen);
    if (!allocator.failed()) {
      ASSERT_TRUE(result);
      EXPECT_EQ(registeredStyle(*screen), colour(0x070707));
      // Success in the very first round would mean that no allocation was made, and the failing
      // path never ran.
      EXPECT_GT(failing, setup + 1) << "the attribute needed no memory: nothing was walked";
      break;
    }
    ASSERT_FALSE(result) << "allocation " << failing;
    EXPECT_EQ(result.error(), Error::OutOfMemory);
    EXPECT_EQ(screen->cursor.style, colour(1));
    // The cursor's copy alone could look right while its id pointed to another entry or to none.
    EXPECT_EQ(registeredStyle(*screen), colour(1));
  }
}

// One SGR sequence at once ends where its attributes set one by one end.
void setAttributesOf(Screen& screen, std::string_view text) {
  const CsiParams params = csiParams(text);
  screen.setAttributes(params.params, params.separators);
}

TEST(SetAttributes, EndsAsSettingEachAttributeDoes) {
  // Among these, "7;27" undoes itself, "31;39;32" overwrites its own colour, "38;5" breaks off
  // before its index, "4:3" uses a colon, and the empty one has no parameters.
  const char* const sequences[] = {
      "1;31", "38;5;200;48;5;17", "38;2;1;2;3;1;0", "4:3;58:2::9:8:7", "7;27", "", "0", "1;22",
      "31;39;32", "99;1", "38;5", "1;2;3;4;5;7;8;9;53;21",
  };
  CountingAllocator allocator;
  // Neither screen is reset between sequences, so each one starts from the style the last one
  // left, and a difference would carry on into those after it.
  const ScreenPtr batched = *Screen::create(allocator, {.cols = 10, .rows = 3});
  const ScreenPtr one_by_one = *Screen::create(allocator, {.cols = 10, .rows = 3});
  for (const char* text : sequences) {
    const CsiParams params = csiParams(text);
    batched->setAttributes(params.params, params.separators);
    // Both sides read the same parameters through SgrIterator; only the number of registrations
    // differs.
    for (SgrIterator attributes = params.iterator(); const auto attribute = attributes.next();) {
      ASSERT_TRUE(one_by_one->setAttribute(*attribute));
    }
    ASSERT_EQ(batched->cursor.style, one_by_one->cursor.style) << text;
    ASSERT_EQ(batched->cursor.style_id == 0, batched->cursor.style.isDefault()) << text;
    if (batched->cursor.style_id != 0) {
      EXPECT_EQ(registeredStyle(*batched), batched->cursor.style) << text;
    }
    ASSERT_SCREEN_INTACT(*batched);
  }
}

// The second sequence passes through green but ends at bold and red, where it began.
// registerAttributes then returns before touching the page, so the id and the reference count both
// stay the same.
TEST(SetAttributes, KeepsTheRegistrationOfAnUnchangedStyle) {
  CountingAllocator allocator;
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 10, .rows = 3});
  setAttributesOf(*screen, "1;31");
  const StyleSet::Id id = screen->cursor.style_id;
  const std::uint16_t references = screen->cursorPage().styles.refCount(screen->cursorPage().memory.data(), id);
  setAttributesOf(*screen, "32;31;1");
  EXPECT_EQ(screen->cursor.style_id, id);
  EXPECT_EQ(screen->cursorPage().styles.refCount(screen->cursorPage().memory.data(), id), references);
  EXPECT_SCREEN_INTACT(*screen);
}

// Every allocation the sequence makes, failed in turn: the cursor ends with a
// registered style and the page intact; without a failure, with the whole
// sequence's style.
TEST(SetAttributes, OutOfMemoryFallsBackToOneByOne) {
  const std::size_t setup = allocationsOf(screenWithFullStyleSet);
  const CsiParams params = csiParams("38;2;7;7;7;48;2;8;8;8");
  // Two colours in one sequence: the fallback can register the first by itself, which would give a
  // style between the old one and the final one.
  Style expected = colour(0x070707);
  expected.bg_color = Style::Color::fromRgb({8, 8, 8});
  for (std::size_t failing = setup + 1;; ++failing) {
    FailingAllocator allocator(failing);
    const ScreenPtr screen = screenWithFullStyleSet(allocator);
    ASSERT_FALSE(allocator.failed());
    screen->setAttributes(params.params, params.separators);
    ASSERT_SCREEN_INTACT(*screen);
    const Screen::Cursor& cursor = screen->cursor;
    // setAttributes returns nothing, so the outcome is read from the cursor. After a failure the
    // style may be any that the fallback reached; what must hold is that the id and the style
    // agree.
    EXPECT_EQ(cursor.style_id == 0, cursor.style.isDefault()) << "allocation " << failing;
    if (cursor.style_id != 0) {
      EXPECT_EQ(registeredStyle(*screen), cursor.style) << "allocation " << failing;
    }
    if (!allocator.failed()) {
      // The exact style is required only once no allocation failed.
      EXPECT_EQ(cursor.style, expected);
      EXPECT_GT(failing, setup + 1) << "the sequence needed no memory: nothing was walked";
      break;
    }
  }
}

// Here the fallback is the default style, not the one the cursor had before, and only the style is
// given up.
TEST(RestoreCursor, StyleThatCannotBeRegisteredFallsBackToTheDefault) {
  // Run twice, once to count its allocations and once for the test itself, so that the first
  // allocation to fail is the one restoreCursor makes.
  const auto start = [](Allocator& allocator) {
    Terminal terminal = *Terminal::init(allocator, {.cols = 1000, .rows = 100});
    EXPECT_TRUE(fillLastStyleSet(terminal.screen()));
    SavedCursor saved;
    saved.x = 7;
    saved.y = 99;
    // This has to be a style the filled set does not hold yet; otherwise restoring it would need
    // no memory.
    saved.style = colour(5000);
    terminal.screen().saved_cursor = saved;
    return terminal;
  };
  FailingAllocator allocator(allocationsOf(start) + 1, true);
  Terminal terminal = start(allocator);
  LogCapture log;
  terminal.restoreCursor();
  EXPECT_TRUE(allocator.failed());
  EXPECT_THAT(log.lines(),
              ::testing::Contains("warning(terminal): restoreCursor error updating style err=error.OutOfMemory"));
  EXPECT_EQ(terminal.screen().cursor.style, Style{});
  EXPECT_EQ(terminal.screen().cursor.style_id, 0);
  // The position is restored although the style was not.
  EXPECT_EQ(terminal.screen().cursor.x, 7);
  EXPECT_SCREEN_INTACT(terminal.screen());
}

// Sets up by hand what a wrapped wide character leaves behind: wrap on the last row of the first
// page, cont on the first row of the second, and a spacer head in the last column.
TEST(CursorResetWrap, UnlinksTheNextRowAcrossAPageBoundary) {
  CountingAllocator allocator;
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 1000, .rows = 60});
  Page& first = screen->pages.first->page;
  ASSERT_EQ(first.size.rows, 47);
  first.getRow(46).setWrap(true);
  screen->pages.first->next->page.getRow(0).setCont(true);
  first.getCells(first.getRow(46))[999].setWide(Cell::Wide::spacer_head);
  // Column 3 is far from the spacer head: the reset works on the cursor's whole row, not on its
  // cell.
  screen->cursorAbsolute(grid::Row(46), grid::Column(3));
  screen->cursor.pending_wrap = true;
  screen->cursorResetWrap();
  EXPECT_FALSE(screen->cursor.pending_wrap);
  EXPECT_FALSE(first.getRow(46).wrap());
  EXPECT_FALSE(screen->pages.first->next->page.getRow(0).cont());
  // Clearing the spacer head leaves an ordinary narrow cell.
  EXPECT_EQ(first.getCells(first.getRow(46))[999].wide(), Cell::Wide::narrow);
  EXPECT_SCREEN_INTACT(*screen);
}

// Row 1 gets a wrap and a prompt mark, and both must survive exactly when protected cells are
// kept, because only the plain clear resets the row itself.
TEST(ClearRows, PlainClearDropsRowFlagsSelectiveKeepsThem) {
  for (const bool keep : {false, true}) {
    CountingAllocator allocator;
    const ScreenPtr screen = *Screen::create(allocator, {.cols = 10, .rows = 3});
    // All three rows are in this page, so the row numbers of the page and of the active area are
    // the same.
    Page& page = screen->cursorPage();
    page.getRow(1).setWrap(true);
    page.getRow(1).setSemanticPrompt(Row::SemanticPrompt::prompt);
    screen->clearRows({point::Tag::active, 0, 0}, std::nullopt, keep);
    EXPECT_EQ(page.getRow(1).wrap(), keep);
    EXPECT_EQ(page.getRow(1).semanticPrompt() != Row::SemanticPrompt::none, keep);
    // Rows are marked in both modes, even though they held no text to clear.
    for (std::uint16_t y = 0; y < 3; ++y) EXPECT_TRUE(page.getRow(y).dirty());
    EXPECT_SCREEN_INTACT(*screen);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
