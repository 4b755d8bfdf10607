/*
 * Opens clipboard requests on a test surface, answers them through completeClipboardRequest and
 * checks three things: what was queued for the child, what the runtime was asked to confirm or
 * write, and whether the request is still open. The runtime records its calls in vectors, and the
 * state it recorded for a read is what the tests hand back as the application would. Taking writes
 * off the mailbox empties it, so each check sees just what was queued since the last one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "surface/StrictBase64.h"
#include "surface/TestSurface.h"
#include "surface/TestWrites.h"

namespace nimbrel::surface {
namespace {

using nimbrel::testing::LogCapture;
using testing::drainWrites;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = ClipboardRequest::Kind;
using Tag = termio::IoMessage::Tag;

// A captured line is the level, the scope in brackets and the message, so this must change along
// with the text logged by completeClipboardRequest.
constexpr const char* unknown_line = "warning(surface): ignoring an answer to a clipboard request that is not open";

// Opens a request of `kind` for `answers`, as the surface does when it asks
// the application to read a clipboard; the state the application got.
void* openRequest(TestSurface& s, Kind kind, Clipboard answers = Clipboard::standard) {
  // Compared with the count afterwards, so a test can open several requests on one surface and
  // still know that this one reached the application.
  const std::size_t before = s.runtime.reads.size();
  // The read itself is of the standard clipboard in every case; `answers` travels inside the
  // request as a number and decides which clipboard a reply or a write names.
  EXPECT_EQ(s.surface->startClipboardRequest(Clipboard::standard, {.kind = kind, .clipboard = std::uint8_t(answers)}),
            true);
  EXPECT_EQ(s.runtime.reads.size(), before + 1);
  return s.runtime.reads.back().request;
}

// Looks up the address alone, so it may be asked about a state that has already been freed.
bool isOpen(TestSurface& s, void* state) { return s.surface->clipboard_requests.find(state) != nullptr; }

// The one message queued for the child, taken off the mailbox and freed.
struct OneWrite {
  Tag tag;
  std::string bytes;
};
// Returns nothing when the mailbox is empty. The bytes are copied out before the message is
// disposed of, because a long message keeps them in memory of its own.
std::optional<OneWrite> onlyWrite(TestSurface& s) {
  const std::optional<termio::IoMessage> message = s.surface->io_mailbox.pop();
  if (!message) return std::nullopt;
  OneWrite write{message->tag(), testing::writtenBy(*message)};
  termio::dispose(*message);
  EXPECT_EQ(drainWrites(s.surface->io_mailbox), "") << "more than one message";
  return write;
}

// Walks through both rounds of a paste: the newline in "ls\n" makes it unsafe, so the first answer
// sends nothing and keeps the request, and the confirmed one sends it and closes the request.
TEST(ClipboardCompletion, AnUnsafePasteIsConfirmedWithTheSameStateThenSent) {
  TestSurface s(10, 2);
  void* state = openRequest(s, Kind::paste);
  ASSERT_TRUE(s.surface->completeClipboardRequest("ls\n", state, false));
  ASSERT_EQ(s.runtime.confirms.size(), 1u);
  EXPECT_EQ(s.runtime.confirms[0].request, state);
  EXPECT_EQ(s.runtime.confirms[0].text, "ls\n");
  EXPECT_EQ(s.runtime.confirms[0].kind, ClipboardRequestKind::paste);
  EXPECT_EQ(drainWrites(s.surface->io_mailbox), "");
  EXPECT_TRUE(isOpen(s, state));

  ASSERT_TRUE(s.surface->completeClipboardRequest("ls\n", state, true));
  // The newline goes to the child as a carriage return, the byte the Enter key sends.
  EXPECT_EQ(drainWrites(s.surface->io_mailbox), "ls\r");
  EXPECT_EQ(s.runtime.confirms.size(), 1u);
  EXPECT_FALSE(isOpen(s, state));

  // Handed back once more, the freed state is not touched.
  LogCapture log;
  // The state now points to a finished request; it has to fail the lookup and give a warning,
  // still with a successful result.
  ASSERT_TRUE(s.surface->completeClipboardRequest("ls\n", state, true));
  EXPECT_EQ(drainWrites(s.surface->io_mailbox), "");
  EXPECT_THAT(log.lines(), ElementsAre(unknown_line));
}

TEST(ClipboardCompletion, ASafePasteIsSentWithoutConfirmation) {
  TestSurface s(10, 2);
  void* state = openRequest(s, Kind::paste);
  ASSERT_TRUE(s.surface->completeClipboardRequest("echo hi", state, false));
  EXPECT_EQ(drainWrites(s.surface->io_mailbox), "echo hi");
  EXPECT_THAT(s.runtime.confirms, IsEmpty());
  EXPECT_FALSE(isOpen(s, state));
}

// "abc" is 3 bytes, so its base64 "YWJj" needs no padding, and the whole reply of 13 bytes fits
// inside the message without an allocation.
TEST(ClipboardCompletion, AReadOfAbcIsOneInlineReply) {
  TestSurface s(10, 2, {"--clipboard-read=allow"});
  void* state = openRequest(s, Kind::osc_52_read);
  ASSERT_TRUE(s.surface->completeClipboardRequest("abc", state, false));
  const std::optional<OneWrite> write = onlyWrite(s);
  ASSERT_TRUE(write);
  EXPECT_EQ(write->tag, Tag::write_small);
  EXPECT_EQ(write->bytes, "\x1b]52;c;YWJj\x1b\\");
  EXPECT_FALSE(isOpen(s, state));
}

TEST(ClipboardCompletion, AReplyNamesTheClipboardAskedForAndDecodesToTheText) {
  // 21 bytes of text make a reply of 38 bytes, the most a message holds.
  const std::string longest_inline(21, 'x');
  // Texts of 0, 1 and 2 bytes cover the empty reply and both lengths of padding. The pair around
  // the size limit differs by one byte of text but four of reply, since 21 bytes encode to 28
  // characters and 22 to 32. The last text mixes in control and non-ASCII bytes, which have to
  // come back unchanged.
  const struct {
    Clipboard answers;
    std::string text;
    char letter;
    Tag tag;
  } cases[] = {
      {Clipboard::standard, "", 'c', Tag::write_small},
      {Clipboard::selection, "a", 's', Tag::write_small},
      {Clipboard::primary, "ab", 'p', Tag::write_small},
      {Clipboard::standard, longest_inline, 'c', Tag::write_small},
      {Clipboard::standard, longest_inline + "y", 'c', Tag::write_alloc},
      {Clipboard::primary, "caf\xc3\xa9 \x01\xff " + std::string(300, '~'), 'p', Tag::write_alloc},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TestSurface s(10, 2, {"--clipboard-read=allow"});
    void* state = openRequest(s, Kind::osc_52_read, c.answers);
    ASSERT_TRUE(s.surface->completeClipboardRequest(c.text.c_str(), state, false));
    const std::optional<OneWrite> write = onlyWrite(s);
    ASSERT_TRUE(write);
    EXPECT_EQ(write->tag, c.tag);
    const std::string introducer = std::string("\x1b]52;") + c.letter + ";";
    ASSERT_TRUE(write->bytes.starts_with(introducer));
    ASSERT_TRUE(write->bytes.ends_with("\x1b\\"));
    // What stays between the introducer and the two bytes of the terminator is the base64 alone.
    const std::string encoded = write->bytes.substr(introducer.size(), write->bytes.size() - introducer.size() - 2);
    // Decoding never gives more bytes than there are characters, so this is large enough; the
    // returned length tells how many count.
    std::vector<std::uint8_t> decoded(encoded.size());
    // The strict decoder also refuses wrong padding, so this checks the form of the encoding as
    // well as its contents.
    const Result<std::size_t> length = decodeStrictBase64(encoded, decoded);
    ASSERT_TRUE(length);
    EXPECT_EQ(std::string(decoded.begin(), decoded.begin() + std::ptrdiff_t(*length)), c.text);
  }
}

TEST(ClipboardCompletion, AReadIsConfirmedOnlyUnderAsk) {
  // Of the four pairs only "ask" without confirmation holds the answer back, and then the request
  // must stay open for the second round.
  const struct {
    const char* policy;
    bool confirmed;
    bool answered;
  } cases[] = {
      {"allow", false, true},
      {"allow", true, true},
      {"ask", false, false},
      {"ask", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.policy << " " << c.confirmed);
    TestSurface s(10, 2, {std::string("--clipboard-read=") + c.policy});
    void* state = openRequest(s, Kind::osc_52_read);
    ASSERT_TRUE(s.surface->completeClipboardRequest("abc", state, c.confirmed));
    EXPECT_EQ(drainWrites(s.surface->io_mailbox), c.answered ? "\x1b]52;c;YWJj\x1b\\" : "");
    EXPECT_EQ(isOpen(s, state), !c.answered);
    if (c.answered) {
      EXPECT_THAT(s.runtime.confirms, IsEmpty());
    } else {
      ASSERT_EQ(s.runtime.confirms.size(), 1u);
      EXPECT_EQ(s.runtime.confirms[0].request, state);
      EXPECT_EQ(s.runtime.confirms[0].text, "abc");
      EXPECT_EQ(s.runtime.confirms[0].kind, ClipboardRequestKind::osc_52_read);
    }
  }
}

// Denial wins even over a confirmed answer: `confirmed` is true here, and still nothing is sent or
// asked, and the request is closed.
TEST(ClipboardCompletion, AReadDeniedSinceItWasAskedIsNotAnswered) {
  TestSurface s(10, 2, {"--clipboard-read=allow"});
  void* state = openRequest(s, Kind::osc_52_read);
  // Set after the request is open, because startClipboardRequest would refuse to open a read under
  // this setting.
  s.surface->config.clipboard_read = config::ClipboardRead::deny;
  LogCapture log;
  ASSERT_TRUE(s.surface->completeClipboardRequest("secret", state, true));
  EXPECT_EQ(drainWrites(s.surface->io_mailbox), "");
  EXPECT_THAT(s.runtime.confirms, IsEmpty());
  EXPECT_FALSE(isOpen(s, state));
  EXPECT_THAT(log.lines(), ElementsAre("info(surface): application attempted to read clipboard, but "
                                       "'clipboard-read' is set to deny"));
}

TEST(ClipboardCompletion, AReadOnlySurfaceSendsNoReply) {
  TestSurface s(10, 2, {"--clipboard-read=allow"});
  s.surface->readonly = true;
  void* state = openRequest(s, Kind::osc_52_read);
  // 40 bytes encode to 56 characters and make a reply of 65 bytes, more than a message holds
  // inline, so the dropped message is one with memory of its own.
  ASSERT_TRUE(s.surface->completeClipboardRequest(std::string(40, 'z').c_str(), state, false));
  EXPECT_EQ(drainWrites(s.surface->io_mailbox), "");
  EXPECT_FALSE(isOpen(s, state));
}

// The runtime gets the write in both rounds, with the flag the reverse of `confirmed`. The write
// goes to the clipboard kept in the request, primary, and not to the standard one that was read.
TEST(ClipboardCompletion, AWriteAsksForConfirmationUnlessConfirmed) {
  for (const bool confirmed : {true, false}) {
    SCOPED_TRACE(confirmed);
    TestSurface s(10, 2);
    void* state = openRequest(s, Kind::osc_52_write, Clipboard::primary);
    ASSERT_TRUE(s.surface->completeClipboardRequest("hi", state, confirmed));
    EXPECT_THAT(s.runtime.writes, ElementsAre(ClipboardWrite{Clipboard::primary, {{"text/plain", "hi"}}, !confirmed}));
    EXPECT_FALSE(isOpen(s, state));
    EXPECT_EQ(drainWrites(s.surface->io_mailbox), "");
  }
}

TEST(ClipboardCompletion, AForgedStateIsIgnored) {
  TestSurface s(10, 2, {"--clipboard-read=allow"});
  void* open = openRequest(s, Kind::osc_52_read);
  // Alike in every byte, elsewhere in memory.
  ClipboardRequest forged = *static_cast<ClipboardRequest*>(open);
  // The copy shows that requests are told apart by address and not by contents; null takes the
  // same path. Neither may close the real request, which is still open at the end.
  for (void* state : {static_cast<void*>(&forged), static_cast<void*>(nullptr)}) {
    LogCapture log;
    ASSERT_TRUE(s.surface->completeClipboardRequest("abc", state, true));
    EXPECT_THAT(log.lines(), ElementsAre(unknown_line));
  }
  EXPECT_EQ(drainWrites(s.surface->io_mailbox), "");
  EXPECT_THAT(s.runtime.confirms, IsEmpty());
  EXPECT_TRUE(isOpen(s, open));
}

TEST(ClipboardCompletion, WithoutMemoryTheRequestIsFinishedAllTheSame) {
  nimbrel::testing::SwitchedAllocator allocator;
  TestSurface s(10, 2, {"--clipboard-read=allow"}, allocator);
  void* state = openRequest(s, Kind::osc_52_read);
  // Switched on only once the request is open, as opening allocates too, and off again before the
  // checks and the teardown. What fails is thus an allocation made for the reply.
  allocator.failing = true;
  const Result<void> completed = s.surface->completeClipboardRequest("abc", state, false);
  allocator.failing = false;
  ASSERT_FALSE(completed);
  EXPECT_EQ(completed.error(), Error::OutOfMemory);
  EXPECT_FALSE(isOpen(s, state));
  EXPECT_EQ(drainWrites(s.surface->io_mailbox), "");
}

// Leaves one request of each kind unanswered and lets the surface go out of scope; the count of
// live bytes must then return to zero.
TEST(ClipboardCompletion, RequestsNeverAnsweredGoWithTheSurface) {
  nimbrel::testing::CountingAllocator allocator;
  {
    TestSurface s(10, 2, {}, allocator);
    const std::size_t before = allocator.live_bytes;
    for (const Kind kind : {Kind::paste, Kind::osc_52_read, Kind::osc_52_write}) openRequest(s, kind);
    EXPECT_GT(allocator.live_bytes, before);
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

}  // namespace
}  // namespace nimbrel::surface
