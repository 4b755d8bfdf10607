/*
 * Checks what CoreSurface::completePaste queues for the child, and when it refuses instead. A test
 * sets up a surface through its options and escape sequences, pastes, then empties the io mailbox
 * with takeWrites and compares the pieces, including whether each travelled inside its message or
 * in allocated memory. The table covers confirmation, framing and rewriting; the single tests
 * after it cover the log, the viewport and failing allocations. completePaste takes the renderer
 * lock itself, so no test may hold it during the call.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <mutex>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

using IoTag = termio::IoMessage::Tag;

// How a piece travelled: inside the message (write_small) or in memory the message owns
// (write_alloc).
enum class Kind : std::uint8_t { inline_, owned };

struct Write {
  Kind kind;
  std::string bytes;
  friend bool operator==(const Write&, const Write&) = default;
};

// GoogleTest finds this by its name and uses it in failure messages; PrintToString shows escape
// bytes in readable form.
void PrintTo(const Write& write, std::ostream* out) {
  *out << (write.kind == Kind::inline_ ? "inline " : "owned ") << ::testing::PrintToString(write.bytes);
}

// The io writes queued so far, taken off the mailbox and freed.
std::vector<Write> takeWrites(CoreSurface& surface) {
  std::vector<Write> writes;
  while (const std::optional<termio::IoMessage> message = surface.io_mailbox.pop()) {
    // Copies the bytes, since dispose below frees the memory an owned write points to.
    const auto text = [](const std::uint8_t* data, std::size_t len) {
      return std::string(reinterpret_cast<const char*>(data), len);
    };
    switch (message->tag()) {
      case IoTag::write_small:
        writes.push_back({Kind::inline_, text(message->write_small.data.data(), message->write_small.len)});
        break;
      case IoTag::write_alloc:
        writes.push_back({Kind::owned, text(message->write_alloc.data, message->write_alloc.len)});
        break;
      default:
        ADD_FAILURE() << "not a paste write: tag " << int(message->tag());
    }
    // Reached for unexpected tags too, so that a failing test still releases every message.
    termio::dispose(*message);
  }
  return writes;
}

// A view only: the string must live until completePaste returns, as a temporary in the same
// expression does.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

const std::string start = "\x1b[200~";
const std::string end = "\x1b[201~";

Write small(std::string bytes) { return {Kind::inline_, std::move(bytes)}; }
Write owned(std::string bytes) { return {Kind::owned, std::move(bytes)}; }

using Writes = std::vector<Write>;
// A paste held back as unsafe.
constexpr std::nullopt_t refused = std::nullopt;

// An empty optional in writes means the paste must be refused; an empty list means it must succeed
// and queue nothing. The defaults are protection on and bracketed pastes counted as safe, so a
// case names only what differs.
struct PasteCase {
  const char* name;
  std::string text;
  bool bracketed = false;
  bool protection = true;
  bool bracketed_safe = true;
  bool allow_unsafe = false;
  bool readonly = false;
  std::optional<Writes> writes;
};

class Paste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(Paste, SendsTheExactWritesOrWaitsForConfirmation) {
  const PasteCase& c = GetParam();
  TestSurface s(20, 4,
                {c.protection ? "--clipboard-paste-protection=true" : "--clipboard-paste-protection=false",
                 c.bracketed_safe ? "--clipboard-paste-bracketed-safe=true" : "--clipboard-paste-bracketed-safe=false"});
  // Switches bracketed paste on as a program would, through the terminal's input.
  if (c.bracketed) s.feed("\x1b[?2004h");
  s.surface->readonly = c.readonly;
  const Result<void> pasted = s.surface->completePaste(bytesOf(c.text), c.allow_unsafe);
  // A refusal must leave nothing in the mailbox, not even the start marker.
  if (!c.writes) {
    ASSERT_FALSE(pasted);
    EXPECT_EQ(pasted.error(), Error::UnsafePaste);
    EXPECT_THAT(takeWrites(*s.surface), ::testing::IsEmpty());
    return;
  }
  ASSERT_TRUE(pasted) << errorName(pasted.error());
  EXPECT_EQ(takeWrites(*s.surface), *c.writes);
}

// A text carrying the end marker would close the bracket early, so it needs confirmation in both
// modes. Once allowed, its escape byte becomes a space: x [201~y. This must stay below end, as
// globals in a file are initialised in order.
const std::string marked = "x" + end + "y";

// A line feed becomes a carriage return only outside brackets. Up to 38 bytes fit inside a
// message, and 39 take an allocation. The control case gives its length of 6 to keep the NUL, and
// its four middle bytes become four spaces. Read-only drops the writes but not the check, which
// comes before any queueing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Paste,
    ::testing::Values(
        PasteCase{.name = "LineFeedUnconfirmed", .text = "ls\n", .writes = refused},
        PasteCase{.name = "LineFeedConfirmedIsEnter", .text = "ls\n", .allow_unsafe = true,
                  .writes = Writes{small("ls\r")}},
        PasteCase{.name = "LineFeedWithoutProtection", .text = "ls\n", .protection = false,
                  .writes = Writes{small("ls\r")}},
        PasteCase{.name = "BracketedIsFramedInThreeWrites", .text = "a\nb", .bracketed = true,
                  .writes = Writes{small(start), small("a\nb"), small(end)}},
        PasteCase{.name = "BracketedNotTrustedUnconfirmed", .text = "a\nb", .bracketed = true,
                  .bracketed_safe = false, .writes = refused},
        PasteCase{.name = "BracketedNotTrustedConfirmed", .text = "a\nb", .bracketed = true,
                  .bracketed_safe = false, .allow_unsafe = true,
                  .writes = Writes{small(start), small("a\nb"), small(end)}},
        PasteCase{.name = "EndMarkerUnbracketed", .text = marked, .writes = refused},
        PasteCase{.name = "EndMarkerBracketed", .text = marked, .bracketed = true, .writes = refused},
        PasteCase{.name = "EndMarkerAllowedBracketedLosesItsEscape", .text = marked, .bracketed = true,
                  .allow_unsafe = true, .writes = Writes{small(start), small("x [201~y"), small(end)}},
        PasteCase{.name = "EndMarkerAllowedUnbracketed", .text = marked, .allow_unsafe = true,
                  .writes = Writes{small("x [201~y")}},
        PasteCase{.name = "TabKept", .text = "a\tb\r", .writes = Writes{small("a\tb\r")}},
        PasteCase{.name = "DeleteAndControlsBecomeSpaces", .text = std::string("a\x7f\x03\x1b\0z", 6),
                  .writes = Writes{small("a    z")}},
        PasteCase{.name = "ThirtyEightBytesInline", .text = std::string(38, 'a'),
                  .writes = Writes{small(std::string(38, 'a'))}},
        PasteCase{.name = "ThirtyNineBytesOwned", .text = std::string(39, 'a'),
                  .writes = Writes{owned(std::string(39, 'a'))}},
        PasteCase{.name = "ThirtyNineBytesBracketed", .text = std::string(39, 'a'), .bracketed = true,
                  .writes = Writes{small(start), owned(std::string(39, 'a')), small(end)}},
        PasteCase{.name = "ReadOnlyWritesNothing", .text = std::string(60, 'a') + "\n", .bracketed = true,
                  .allow_unsafe = true, .readonly = true, .writes = Writes{}},
        PasteCase{.name = "ReadOnlyStillRefusesUnsafe", .text = "ls\n", .readonly = true, .writes = refused},
        PasteCase{.name = "EmptyPasteSendsNothing", .text = "", .bracketed = true, .writes = Writes{}}),
    [](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

TEST(PasteLog, AnUnsafePasteIsLoggedOnce) {
  TestSurface s(20, 4);
  nimbrel::testing::LogCapture log;
  EXPECT_FALSE(s.surface->completePaste(bytesOf("rm -rf ~\n"), false));
  EXPECT_THAT(log.lines(),
              ::testing::ElementsAre("info(surface): potentially unsafe paste detected, rejecting until confirmation"));
}

TEST(PasteScroll, APasteShowsTheActiveAreaAgain) {
  TestSurface s(10, 3);
  // Twenty lines on three rows leave scrollback, without which the scroll below could not move the
  // viewport.
  for (int i = 0; i < 20; ++i) s.feed("line\r\n");
  {
    // The inner block releases the lock before completePaste, which locks the same mutex and would
    // otherwise never get it.
    const std::lock_guard lock(s.surface->renderer_state_mutex);
    s.screen().scroll(terminal::scroll::DeltaRow{-5});
  }
  // Makes sure the viewport really left the active area; otherwise the check after the paste would
  // prove nothing.
  ASSERT_NE(s.screen().pages.viewport, terminal::PageList::Viewport::active);
  ASSERT_TRUE(s.surface->completePaste(bytesOf("x"), false));
  EXPECT_EQ(s.screen().pages.viewport, terminal::PageList::Viewport::active);
  takeWrites(*s.surface);
}

// The refusal returns before the scroll to the active area, so a paste awaiting confirmation does
// not move what the user is looking at.
TEST(PasteScroll, AnUnsafePasteLeavesTheViewportAlone) {
  TestSurface s(10, 3);
  for (int i = 0; i < 20; ++i) s.feed("line\r\n");
  {
    const std::lock_guard lock(s.surface->renderer_state_mutex);
    s.screen().scroll(terminal::scroll::DeltaRow{-5});
  }
  EXPECT_FALSE(s.surface->completePaste(bytesOf("x\n"), false));
  EXPECT_NE(s.screen().pages.viewport, terminal::PageList::Viewport::active);
}

TEST(PasteMemory, CleanTextNeedsNoCopy) {
  nimbrel::testing::CountingAllocator counting;
  TestSurface s(10, 3, {}, counting);
  // Read after the surface is built, so that only the paste's own allocations count. Ten bytes
  // with nothing to rewrite need neither a private copy nor an owned message.
  const std::size_t before = counting.allocations;
  ASSERT_TRUE(s.surface->completePaste(bytesOf("echo hello"), false));
  EXPECT_EQ(counting.allocations, before);
  EXPECT_THAT(takeWrites(*s.surface), ::testing::ElementsAre(small("echo hello")));
}

// The start marker fits inside its message and is queued first. The 39 bytes then need an
// allocation, whose failure returns at once, so neither text nor end marker follows.
TEST(PasteMemory, AFailedCopyEndsThePasteAfterThePiecesSent) {
  nimbrel::testing::SwitchedAllocator switched;
  TestSurface s(10, 3, {}, switched);
  s.feed("\x1b[?2004h");
  // Switched on only now, so that setting up the surface can still allocate.
  switched.failing = true;
  const Result<void> pasted = s.surface->completePaste(bytesOf(std::string(39, 'a')), false);
  ASSERT_FALSE(pasted);
  EXPECT_EQ(pasted.error(), Error::OutOfMemory);
  EXPECT_THAT(takeWrites(*s.surface), ::testing::ElementsAre(small(start)));
}

// Outside brackets the line feed has to be rewritten, which takes a private copy. That copy is
// made before the first write is queued, so its failure leaves the mailbox empty, unlike the
// failure above.
TEST(PasteMemory, APrivateCopyThatCannotBeHadSendsNothing) {
  nimbrel::testing::SwitchedAllocator switched;
  TestSurface s(10, 3, {}, switched);
  switched.failing = true;
  const Result<void> pasted = s.surface->completePaste(bytesOf("ls\n"), true);
  ASSERT_FALSE(pasted);
  EXPECT_EQ(pasted.error(), Error::OutOfMemory);
  EXPECT_THAT(takeWrites(*s.surface), ::testing::IsEmpty());
}

}  // namespace
}  // namespace nimbrel::surface
