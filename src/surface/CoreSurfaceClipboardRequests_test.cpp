/*
 * Drives clipboard writes and reads on a test surface, either directly or as the messages a
 * program's OSC 52 turns into, and checks what reached the recording runtime and what was logged.
 * Denied and malformed input has to succeed as a call and show up only in the log, so most tests
 * look at the result, the recorded calls and the log together. Special allocators stand in for the
 * heap where leftover bytes, leaks or failed allocations matter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "surface/StrictBase64.h"
#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

using nimbrel::testing::LogCapture;
using termio::SurfaceMessage;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using MessageTag = termio::SurfaceMessageTag;

using Contents = std::vector<std::pair<std::string, std::string>>;

constexpr const char* invalid_line = "info(surface): application sent invalid base64 data for OSC 52";

// Fills every new block with 0xAA, as uninitialised heap memory may hold.
struct ScribblingAllocator final : nimbrel::testing::CountingAllocator {
  // The block is filled after the counting allocator has made it, so live bytes are still tracked,
  // and a failed allocation stays null.
  void* allocate(std::size_t size, std::size_t alignment) noexcept override {
    void* block = CountingAllocator::allocate(size, alignment);
    if (block != nullptr) std::memset(block, 0xAA, size);
    return block;
  }
};

// The texts of 0 to 6 bytes go through each length of padding. Empty data is a valid write of an
// empty text, so it too reaches the runtime once.
TEST(ClipboardWrite, DecodesTheStandardTestVectors) {
  const struct {
    const char* encoded;
    const char* decoded;
  } vectors[] = {{"", ""},         {"Zg==", "f"},         {"Zm8=", "fo"},         {"Zm9v", "foo"},
                 {"Zm9vYg==", "foob"}, {"Zm9vYmE=", "fooba"}, {"Zm9vYmFy", "foobar"}, {"QQ==", "A"}};
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.encoded);
    TestSurface s(10, 2);
    LogCapture log;
    ASSERT_TRUE(s.surface->clipboardWrite(v.encoded, Clipboard::standard));
    ASSERT_EQ(s.runtime.writes.size(), 1u);
    EXPECT_EQ(s.runtime.writes[0].contents, (Contents{{"text/plain", v.decoded}}));
    // No option is given here, so this also fixes the default: writes are not confirmed.
    EXPECT_FALSE(s.runtime.writes[0].confirm);
    EXPECT_THAT(log.lines(), IsEmpty());
  }
}

TEST(ClipboardWrite, RefusesWhatIsNotStrictBase64) {
  // "Zm9", "Zm9vY" and the nine characters with a newline fail the check for a multiple of four.
  // "Zm 9" and "Zm9_" have the right length and are refused by the decoder for a character outside
  // the alphabet.
  for (const char* data : {"Zm9", "Zm9vY", "Zm 9", "Zm9v\nZg==", "Zm9_"}) {
    SCOPED_TRACE(data);
    TestSurface s(10, 2);
    LogCapture log;
    ASSERT_TRUE(s.surface->clipboardWrite(data, Clipboard::standard));
    EXPECT_THAT(s.runtime.writes, IsEmpty());
    EXPECT_THAT(log.lines(), ElementsAre(invalid_line));
  }
}

TEST(ClipboardWrite, BadPaddingIsStillWrittenWithNoHeapBytes) {
  // In "Zm9vQR==" the Q is 16 and the R is 17, so the byte is 16 * 4 + 1 = 65, "A", and the lower
  // four bits of R are left over as 1 where strict base64 wants 0. The other three give an empty
  // text, yet each is written once and logs nothing.
  const struct {
    const char* data;
    const char* written;
  } cases[] = {
      {"QQ=A", ""},  // "=" before the end: its group gives nothing
      {"Zm9vQR==", "fooA"},  // set bits left over before the padding
      {"Zg==Zg==", ""},   // padding before the last group
      {"Q===", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    // The allocator and the application are declared before the surface, so they outlive it and
    // the surface can free its memory while it is destroyed.
    ScribblingAllocator scribbling;
    TestApp app;
    TestSurface s(app, 10, 2, {}, scribbling);
    LogCapture log;
    ASSERT_TRUE(s.surface->clipboardWrite(c.data, Clipboard::standard));
    ASSERT_EQ(app.runtime.writes.size(), 1u);
    const std::string written = app.runtime.writes[0].contents.at(0).second;
    EXPECT_EQ(written, c.written);
    // Any byte the decoder did not reach would show as 0xAA had the buffer not been zeroed.
    EXPECT_EQ(written.find('\xAA'), std::string::npos);
    EXPECT_THAT(log.lines(), IsEmpty());
  }
}

// clipboardWrite depends on this distinction: it writes what was decoded before bad padding but
// drops data with bad characters.
TEST(StrictBase64, TellsBadPaddingFromBadCharacters) {
  std::array<std::uint8_t, 8> out{};
  EXPECT_EQ(decodeStrictBase64("QQ=A", out), std::unexpected(Error::InvalidPadding));
  EXPECT_EQ(decodeStrictBase64("QR==", out), std::unexpected(Error::InvalidPadding));
  // Both the character and what follows it are suspect here; the bad character is what gets
  // reported.
  EXPECT_EQ(decodeStrictBase64("Q!==", out), std::unexpected(Error::InvalidCharacter));
  // Eight characters hold six bytes, one more than the space offered.
  EXPECT_EQ(decodeStrictBase64("Zm9vYmFy", std::span(out).first(5)), std::unexpected(Error::NoSpaceLeft));
  EXPECT_EQ(decodeStrictBase64("Zm9vYmFy", out), 6u);
}

// Sends the write as a message, so that the path through handleMessage and the clipboard it names
// are covered along with the setting.
TEST(ClipboardWrite, FollowsThePolicy) {
  const struct {
    const char* policy;
    std::size_t writes;
    bool confirm;
  } cases[] = {{"allow", 1, false}, {"ask", 1, true}, {"deny", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.policy);
    TestSurface s(10, 2, {fmt::format("--clipboard-write={}", c.policy)});
    LogCapture log;
    const termio::WriteRequest data = termio::WriteRequest::initStable(
        {reinterpret_cast<const std::uint8_t*>("Zm9v"), 4});
    ASSERT_TRUE(s.surface->handleMessage(
        {.payload = {.clipboard_write = {.data = data, .kind = Clipboard::primary}}, .tag = MessageTag::clipboard_write}));
    ASSERT_EQ(s.runtime.writes.size(), c.writes);
    if (c.writes == 0) {
      EXPECT_THAT(log.lines(), ElementsAre("info(surface): application attempted to write clipboard, but "
                                           "'clipboard-write' is set to deny"));
      // A denied write was never recorded, so there is no entry to look at below.
      continue;
    }
    EXPECT_EQ(s.runtime.writes[0].clipboard, Clipboard::primary);
    EXPECT_EQ(s.runtime.writes[0].confirm, c.confirm);
  }
}

TEST(ClipboardWrite, AnOwnedRequestIsFreed) {
  TestSurface s(10, 2);
  // Separate from the surface's allocator, so that the zero at the end speaks for the request
  // alone.
  nimbrel::testing::CountingAllocator counting;
  std::string data;
  // 100 groups make 400 characters, which decode to 300 bytes.
  for (int i = 0; i < 100; ++i) data += "QUJD";
  const termio::WriteRequest request =
      *termio::WriteRequest::init(counting, {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
  ASSERT_TRUE(s.surface->handleMessage(
      {.payload = {.clipboard_write = {.data = request, .kind = Clipboard::standard}}, .tag = MessageTag::clipboard_write}));
  std::string decoded;
  for (int i = 0; i < 100; ++i) decoded += "ABC";
  EXPECT_EQ(s.runtime.writes.at(0).contents.at(0).second, decoded);
  EXPECT_EQ(counting.live_bytes, 0u);
}

SurfaceMessage readOf(Clipboard clipboard) {
  return {.payload = {.clipboard_read = clipboard}, .tag = MessageTag::clipboard_read};
}

TEST(ClipboardRead, AsksTheRuntimeUnderThePolicy) {
  // `read` is the clipboard the runtime must be asked for, or nothing when denied. Without a
  // selection clipboard, primary and selection both fall back to standard; with one, primary is
  // read from selection.
  const struct {
    const char* policy;
    bool selection_clipboard;
    Clipboard requested;
    std::optional<Clipboard> read;
  } cases[] = {
      {"allow", false, Clipboard::standard, Clipboard::standard},
      {"ask", false, Clipboard::primary, Clipboard::standard},
      {"ask", false, Clipboard::selection, Clipboard::standard},
      {"allow", true, Clipboard::primary, Clipboard::selection},
      {"allow", true, Clipboard::selection, Clipboard::selection},
      {"allow", true, Clipboard::standard, Clipboard::standard},
      {"deny", true, Clipboard::standard, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.policy << " " << c.selection_clipboard << " " << int(c.requested));
    TestSurface s(10, 2, {fmt::format("--clipboard-read={}", c.policy)}, heapAllocator(), c.selection_clipboard);
    LogCapture log;
    ASSERT_TRUE(s.surface->handleMessage(readOf(c.requested)));
    if (!c.read) {
      EXPECT_THAT(s.runtime.reads, IsEmpty());
      EXPECT_THAT(log.lines(), ElementsAre("info(surface): application attempted to read clipboard, but "
                                           "'clipboard-read' is set to deny"));
      continue;
    }
    ASSERT_EQ(s.runtime.reads.size(), 1u);
    EXPECT_EQ(s.runtime.reads[0].clipboard, *c.read);
    // The request has not been answered, so it is still open and may be read through the recorded
    // pointer.
    auto* request = static_cast<ClipboardRequest*>(s.runtime.reads[0].request);
    EXPECT_EQ(request->kind, ClipboardRequest::Kind::osc_52_read);
    // The fallback changes only where the text comes from; the request keeps the original name for
    // the reply.
    EXPECT_EQ(request->answers(), c.requested) << "the answer names the clipboard asked for";
  }
}

// The state of a refused request is freed: the leak check of sanitizer
// builds shows it.
TEST(ClipboardRead, ARefusedRequestIsNotPerformed) {
  TestApp app;
  // The runtime still records the call before it declines, which is how the test learns the
  // address of the request.
  app.runtime.accepts_clipboard_reads = false;
  TestSurface s(app, 10, 2);
  EXPECT_EQ(s.surface->startClipboardRequest(Clipboard::standard, {.kind = ClipboardRequest::Kind::paste, .clipboard = 0}),
            false);
  EXPECT_EQ(app.runtime.reads.size(), 1u);
  // The pointer is only compared here, not followed, since its request is already gone.
  EXPECT_EQ(s.surface->clipboard_requests.find(app.runtime.reads[0].request), nullptr);
}

// One call carries all formats of a copy to the runtime together, so a text and its HTML form
// arrive as one write.
TEST(ClipboardStrings, EveryFormatReachesTheRuntimeInOrderWithTheConfirmFlag) {
  TestSurface s(10, 2);
  const ClipboardContent contents[] = {{"text/plain", "a<b"}, {"text/html", "a&lt;b"}};
  for (const bool confirm : {false, true}) {
    ASSERT_TRUE(s.surface->setClipboardStrings(Clipboard::primary, contents, confirm));
  }
  const Contents both{{"text/plain", "a<b"}, {"text/html", "a&lt;b"}};
  EXPECT_THAT(s.runtime.writes, ElementsAre(ClipboardWrite{Clipboard::primary, both, false},
                                            ClipboardWrite{Clipboard::primary, both, true}));
}

TEST(ClipboardStrings, WithoutMemoryNothingIsWritten) {
  nimbrel::testing::SwitchedAllocator allocator;
  TestSurface s(10, 2, {}, allocator);
  // Failure starts after the surface is built and stops before it is destroyed, so only the call
  // under test runs out of memory.
  allocator.failing = true;
  const ClipboardContent contents[] = {{"text/plain", "x"}};
  EXPECT_EQ(s.surface->setClipboardStrings(Clipboard::standard, contents, false).error(), Error::OutOfMemory);
  allocator.failing = false;
  EXPECT_THAT(s.runtime.writes, IsEmpty());
}

}  // namespace
}  // namespace nimbrel::surface
