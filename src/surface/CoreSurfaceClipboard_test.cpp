/*
 * Copies selections from a small test terminal and compares the text, the MIME types and the
 * clipboards the runtime recorded. Text is fed in as terminal output, a selection is made over its
 * cells, and the copy is started either directly or by setting the selection under copy-on-select.
 * Further tests cover trimming, replaced codepoints and the selection as a string. The last one
 * fails the allocations of a large copy one after another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "surface/TestSurface.h"
#include "terminal/TestScreen.h"

namespace nimbrel::surface {
namespace {

using terminal::Selection;
using CopyFormat = CoreSurface::CopyFormat;
using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using nimbrel::testing::LogCapture;

using Contents = std::vector<std::pair<std::string, std::string>>;

constexpr terminal::Rgb white{0xff, 0xff, 0xff};
constexpr terminal::Rgb navy{0x03, 0x07, 0x14};
// Sets the foreground (10) and the background (11) so that pasted VT output keeps its colours; the
// values are white and navy in hexadecimal.
const std::string colour_header = "\x1b]10;rgb:ff/ff/ff\x1b\\\x1b]11;rgb:03/07/14\x1b\\";
const std::string html_opening = "<div style=\"font-family: monospace; white-space: pre;\">";
// Used when HTML is the only format asked for; the mixed copy is expected with the opening above,
// without colours.
const std::string coloured_html_opening =
    "<div style=\"font-family: monospace; white-space: pre;background-color: #030714;color: #ffffff;\">";

// A surface showing "hello" and "world" on two rows, with configured default colours.
class ClipboardTest : public ::testing::Test {
 protected:
  explicit ClipboardTest(std::vector<std::string_view> arguments = {}) : s(10, 4, std::move(arguments)) {
    // Set on the terminal itself before any text is fed, so each test starts with both colours
    // known and may override or reset them.
    s.surface->terminal.colors.foreground.default_value = white;
    s.surface->terminal.colors.background.default_value = navy;
    s.feed("hello\r\nworld");
  }

  // Whole rows from column 0 to column 9, the last of the ten; `false` makes it a run of text and
  // not a rectangle.
  Selection rows(std::uint32_t first, std::uint32_t last) { return Selection::untracked(s.at(0, first), s.at(9, last), false); }

  std::vector<ClipboardWrite>& writes() { return s.runtime.writes; }

  TestSurface s;
};

TEST_F(ClipboardTest, EachFormatGivesItsContentsToEveryClipboardInOrder) {
  // Rows are joined by "\r\n" in the VT form, which a terminal needs to return to the first
  // column, and by "\n" in the others.
  const struct {
    CopyFormat format;
    Contents contents;
  } cases[] = {
      {CopyFormat::plain, {{"text/plain", "hello\nworld"}}},
      {CopyFormat::vt, {{"text/plain", colour_header + "hello\r\nworld"}}},
      {CopyFormat::html, {{"text/html", coloured_html_opening + "hello\nworld</div>"}}},
      {CopyFormat::mixed, {{"text/plain", "hello\nworld"}, {"text/html", html_opening + "hello\nworld</div>"}}},
  };
  const Clipboard clipboards[] = {Clipboard::primary, Clipboard::standard};
  for (const auto& c : cases) {
    SCOPED_TRACE(input::enumName(c.format));
    // The fixture's surface is shared by all cases, so the writes of the previous one have to go
    // first.
    writes().clear();
    ASSERT_TRUE(s.surface->copySelectionToClipboard(rows(0, 1), clipboards, c.format));
    EXPECT_EQ(writes(), (std::vector<ClipboardWrite>{{Clipboard::primary, c.contents, false},
                                                     {Clipboard::standard, c.contents, false}}));
  }
}

TEST_F(ClipboardTest, AVtCopyOfARedWordOpensAndResetsItsStyle) {
  // Gives red a known value: the copy resolves the palette, so 0xcc, 0x66, 0x66 appear as
  // 204;102;102 in place of the 31 that was fed.
  s.surface->terminal.colors.palette[1] = {0xcc, 0x66, 0x66};
  // The line break moves from "world" on row 1 to row 2, the row copied below.
  s.feed("\r\n\x1b[31mred\x1b[0m");
  const Clipboard standard[] = {Clipboard::standard};
  ASSERT_TRUE(s.surface->copySelectionToClipboard(rows(2, 2), standard, CopyFormat::vt));
  ASSERT_EQ(writes().size(), 1u);
  EXPECT_EQ(writes()[0].contents, (Contents{{"text/plain", colour_header + "\x1b[0m\x1b[38;2;204;102;102mred\x1b[0m"}}));

  // Without known colours there is no header.
  s.surface->terminal.colors.foreground.default_value.reset();
  s.surface->terminal.colors.background.default_value.reset();
  ASSERT_TRUE(s.surface->copySelectionToClipboard(rows(2, 2), standard, CopyFormat::vt));
  EXPECT_EQ(writes()[1].contents, (Contents{{"text/plain", "\x1b[0m\x1b[38;2;204;102;102mred\x1b[0m"}}));
}

TEST_F(ClipboardTest, ColoursAProgramSetComeBeforeTheConfiguredOnes) {
  // Only the background is overridden, so the header mixes both sources: the configured white and
  // the 10/20/30 set here.
  s.surface->terminal.colors.background.override_value = terminal::Rgb{0x10, 0x20, 0x30};
  const Clipboard standard[] = {Clipboard::standard};
  ASSERT_TRUE(s.surface->copySelectionToClipboard(rows(0, 0), standard, CopyFormat::vt));
  EXPECT_EQ(writes()[0].contents[0].second, "\x1b]10;rgb:ff/ff/ff\x1b\\\x1b]11;rgb:10/20/30\x1b\\hello");
}

// The three spaces after "ends" were written by the program, so they count as text. The three
// cells after them were never written and are left out under either setting.
TEST(Clipboard, TrailingSpacesAreTrimmedAsConfigured) {
  for (const bool trim : {true, false}) {
    SCOPED_TRACE(trim);
    TestSurface s(10, 4, {trim ? "--clipboard-trim-trailing-spaces=true" : "--clipboard-trim-trailing-spaces=false"});
    s.feed("ends   \r\nhere");
    const Clipboard standard[] = {Clipboard::standard};
    const Selection all = Selection::untracked(s.at(0, 0), s.at(9, 1), false);
    ASSERT_TRUE(s.surface->copySelectionToClipboard(all, standard, CopyFormat::plain));
    EXPECT_EQ(s.runtime.writes[0].contents[0].second, trim ? "ends\nhere" : "ends   \nhere");
  }
}

TEST(Clipboard, TheCodepointMapReplacesInPlainAndHtmlAlike) {
  // One rule maps a codepoint to another codepoint, the other to a string of several letters.
  TestSurface s(10, 4, {"--clipboard-codepoint-map=U+2500=U+002D", "--clipboard-codepoint-map=U+03A3=SUM"});
  // The bytes are U+2500 twice, U+03A3 and U+2500 again, so four cells become the six characters
  // "--SUM-".
  s.feed("\xE2\x94\x80\xE2\x94\x80\xCE\xA3\xE2\x94\x80");
  const Clipboard standard[] = {Clipboard::standard};
  ASSERT_TRUE(s.surface->copySelectionToClipboard(Selection::untracked(s.at(0, 0), s.at(9, 0), false), standard,
                                                  CopyFormat::mixed));
  EXPECT_EQ(s.runtime.writes[0].contents,
            (Contents{{"text/plain", "--SUM-"}, {"text/html", html_opening + "--SUM-</div>"}}));
}

// One setting and whether the runtime has a selection clipboard, with the clipboards expected to
// be written, in order.
struct CopyOnSelectCase {
  const char* name;
  std::string_view setting;
  bool selection_clipboard;
  std::vector<Clipboard> clipboards;
};

TEST(Clipboard, CopyOnSelectWritesTheClipboardsItNames) {
  const CopyOnSelectCase cases[] = {
      {"off", "--copy-on-select=false", true, {}},
      {"on, without a selection clipboard", "--copy-on-select=true", false, {Clipboard::standard}},
      {"on, with a selection clipboard", "--copy-on-select=true", true, {Clipboard::selection}},
      {"both clipboards", "--copy-on-select=clipboard", false, {Clipboard::standard, Clipboard::selection}},
  };
  for (const CopyOnSelectCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestSurface s(10, 4, {c.setting}, heapAllocator(), c.selection_clipboard);
    s.feed("pick me");
    // Both ends are included, so columns 0 to 3 are the four letters of "pick".
    ASSERT_TRUE(s.surface->setSelection(Selection::untracked(s.at(0, 0), s.at(3, 0), false)));
    // The selection is made in every case, also where copying is off.
    ASSERT_TRUE(s.screen().selection());
    std::vector<Clipboard> written;
    for (const ClipboardWrite& write : s.runtime.writes) {
      EXPECT_EQ(write.contents, (Contents{{"text/plain", "pick"}, {"text/html", html_opening + "pick</div>"}}));
      EXPECT_FALSE(write.confirm);
      written.push_back(write.clipboard);
    }
    EXPECT_EQ(written, c.clipboards);
  }
}

TEST(Clipboard, CopyOnSelectCopiesANewSelectionOnlyOnce) {
  TestSurface s(10, 4, {"--copy-on-select=true"});
  s.feed("pick me");
  // Set twice below: the second time nothing about the selection is new, so the count stays at one
  // write.
  const Selection pick = Selection::untracked(s.at(0, 0), s.at(3, 0), false);
  ASSERT_TRUE(s.surface->setSelection(pick));
  ASSERT_TRUE(s.surface->setSelection(pick));
  EXPECT_EQ(s.runtime.writes.size(), 1u);
  // Another end, or the same cells as a rectangle, is a new selection.
  ASSERT_TRUE(s.surface->setSelection(Selection::untracked(s.at(0, 0), s.at(4, 0), false)));
  ASSERT_TRUE(s.surface->setSelection(Selection::untracked(s.at(0, 0), s.at(4, 0), true)));
  EXPECT_EQ(s.runtime.writes.size(), 3u);
  // Clearing never copies.
  ASSERT_TRUE(s.surface->setSelection(std::nullopt));
  EXPECT_FALSE(s.screen().selection());
  EXPECT_EQ(s.runtime.writes.size(), 3u);
}

// Selects on the screen directly, so no copy-on-select is involved.
TEST(Clipboard, TheSurfaceSelectionStringIsThePlainTextOfTheSelection) {
  TestSurface s(10, 4);
  s.feed("one  \r\ntwo");
  // No selection is a success without a value, not an error.
  EXPECT_EQ(*s.surface->selectionString(heapAllocator()), std::nullopt);
  ASSERT_TRUE(s.screen().select(Selection::untracked(s.at(0, 0), s.at(9, 1), false)));
  const std::optional<AllocatedText> text = *s.surface->selectionString(heapAllocator());
  ASSERT_TRUE(text);
  // The two spaces after "one" are kept, and the rows are joined by a plain newline.
  EXPECT_EQ(text->view(), "one  \ntwo");
}

// A surface whose selection makes contents larger than an arena chunk, so
// that the arena grows several times.
struct LargeCopy {
  explicit LargeCopy(Allocator& allocator) : s(80, 24, {}, allocator) {
    // Every row eight words of ten letters, each in another colour.
    for (int row = 0; row < 24; ++row) {
      for (int word = 0; word < 8; ++word) {
        s.feed(fmt::format("\x1b[3{}m{}", (row + word) % 8, std::string(10, char('a' + (row + word) % 26))));
      }
      // The style is reset after each row.
      s.feed("\x1b[0m");
    }
  }
  Result<void> copy() {
    const Clipboard both[] = {Clipboard::standard, Clipboard::selection};
    return s.surface->copySelectionToClipboard(Selection::untracked(s.at(0, 0), s.at(79, 23), false), both,
                                               CopyFormat::mixed);
  }
  TestSurface s;
};

// Failing each allocation of a copy in turn: a failure while the contents are
// made reaches no clipboard; one of a clipboard's pair array is logged and
// passes over that clipboard only. Nothing is left allocated either way.
TEST(Clipboard, AFailedAllocationReachesNoClipboardAndLeaksNothing) {
  // Counts what building the fixture allocates, so that the loop can place its failure in the copy
  // itself. This works only if the construction allocates the same number of times on each run,
  // which is asserted below.
  const std::size_t setup = terminal::allocationsOf([](Allocator& allocator) { LargeCopy{allocator}; });
  std::size_t failed_contents = 0;
  // Has no bound of its own: each round fails one allocation later, until a copy needs fewer than
  // n and completes.
  for (std::size_t n = 1;; ++n) {
    SCOPED_TRACE(n);
    FailingAllocator allocator(setup + n);
    LargeCopy large(allocator);
    ASSERT_EQ(allocator.attempts(), setup);
    // Taken after the setup, so the comparison after the copy covers just what the copy allocated
    // and freed.
    const std::size_t live = allocator.live_bytes;
    LogCapture log;
    const Result<void> copied = large.copy();
    EXPECT_EQ(allocator.live_bytes, live);
    // The failure point was never reached, so every allocation of the copy has had its turn. This
    // run must write both clipboards.
    if (!allocator.failed()) {
      ASSERT_TRUE(copied);
      EXPECT_EQ(large.s.runtime.writes.size(), 2u);
      break;
    }
    // The contents are made once, before the first clipboard is written, so their failure is
    // returned and leaves no write behind.
    if (!copied) {
      ++failed_contents;
      EXPECT_TRUE(copied.error() == Error::WriteFailed || copied.error() == Error::OutOfMemory);
      EXPECT_TRUE(large.s.runtime.writes.empty());
      EXPECT_TRUE(log.lines().empty());
      continue;
    }
    // The copy succeeded although an allocation failed, so one clipboard was passed over and the
    // other written. The log must name the one missing from the writes.
    ASSERT_EQ(large.s.runtime.writes.size(), 1u);
    const Clipboard skipped =
        large.s.runtime.writes[0].clipboard == Clipboard::standard ? Clipboard::selection : Clipboard::standard;
    EXPECT_EQ(log.lines(), std::vector<std::string>{fmt::format(
                               "error(surface): error setting clipboard string clipboard=.{} err=error.OutOfMemory",
                               input::enumName(skipped))});
  }
  // Guards the test itself: at least three failures while the contents are made show that the copy
  // was large enough for the arena to grow.
  EXPECT_GE(failed_contents, 3u);
}

}  // namespace
}  // namespace nimbrel::surface
