/*
 * Feeds byte runs to a Termio from the test fixture and checks what comes out around the parser:
 * blink resets, tap calls, io thread wakeups and inspector records. Each test holds the terminal
 * lock while it feeds output, as processOutput requires. Time comes from a variable the test sets,
 * so the blink limit is checked without waiting.
 */
#include "termio/Termio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "termio/TestPtyPair.h"

namespace nimbrel::termio {
namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The clock output processing reads, set by the test.
std::optional<platform::MonotonicTime> now;
std::optional<platform::MonotonicTime> testClock() noexcept { return now; }

TEST(Termio, CursorBlinkResetsGoOutAtMostEvery500Ms) {
  testing::TermioFixture t;
  t.termio.clock = testClock;
  // Two seconds of output, a chunk every 10 ms.
  std::lock_guard lock(t.renderer_state);
  // The nanoseconds run past one second here; the limit compares total(), not the separate fields.
  for (std::int64_t ms = 0; ms <= 2000; ms += 10) {
    now = platform::MonotonicTime{.seconds = 100, .nanoseconds = ms * 1'000'000};
    t.termio.processOutput(bytesOf("x"));
  }
  // The first chunk has no earlier reset and sends one. At 500 ms the gap only equals the limit,
  // so the next goes out at 510; the same step gives 1020 and 1530, and 2040 lies past the end.
  EXPECT_EQ(t.renderer.cursor_resets.load(), 4) << "at 0, 510, 1020 and 1530 ms";
  now.reset();
  t.termio.processOutput(bytesOf("x"));
  EXPECT_EQ(t.renderer.cursor_resets.load(), 4) << "no clock, no reset";
}

TEST(Termio, TheOutputTapSeesEveryRunBeforeItIsParsed) {
  testing::TermioFixture t;
  struct Seen {
    std::string bytes;
    std::string row_before;
    testing::TermioFixture* fixture;
  } seen{{}, {}, &t};
  // The lambda captures nothing and reaches its state through the context pointer. It reads row 0
  // before the stream has the run: empty for the first, "ab" for the third, which completes the
  // sequence the first one cut.
  t.termio.output_tap = OutputTap{&seen, [](void* context, const std::uint8_t* bytes, std::size_t length) noexcept {
                                    auto& s = *static_cast<Seen*>(context);
                                    s.bytes.append(reinterpret_cast<const char*>(bytes), length);
                                    const terminal::Screen& screen = s.fixture->terminal.screen();
                                    for (const char32_t c : terminal::rowText(screen, 0)) s.row_before += char(c);
                                    s.row_before += "|";
                                  }};
  std::lock_guard lock(t.renderer_state);
  t.termio.processOutput(bytesOf("ab\x1b[1"));
  t.termio.processOutput(bytesOf(""));
  t.termio.processOutput(bytesOf("mc"));
  EXPECT_EQ(seen.bytes, "ab\x1b[1mc");
  EXPECT_EQ(seen.row_before, "|ab|") << "each run before the stream, empty runs not at all";
}

TEST(Termio, RepliesWakeTheIoThreadOncePerChunk) {
  testing::TermioFixture t;
  std::lock_guard lock(t.renderer_state);
  // Two device attribute queries and one status query, each answered by a queued message. The
  // output watch starts as output_seen, so the replies are the only reason to wake the io thread.
  t.termio.processOutput(bytesOf("\x1b[c\x1b[c\x1b[5n"));
  EXPECT_FALSE(t.termio.stream.handler.writer_messaged);
  std::size_t queued = 0;
  while (const std::optional<IoMessage> message = t.io_mailbox.pop()) {
    ++queued;
    // A popped message belongs to the caller, which has to free what it may own.
    dispose(*message);
  }
  EXPECT_EQ(queued, 3u);
  std::uint64_t wakeups = 0;
  // The read returns the count of notifications so far, so 1 means the three replies shared one.
  ASSERT_EQ(::read(t.io_mailbox.wakeup().fd(), &wakeups, sizeof wakeups), ssize_t(sizeof wakeups));
  EXPECT_EQ(wakeups, 1u);
}

TEST(Termio, WithAnInspectorLinkedEachByteGoesToItBeforeTheStream) {
  struct Link final : InspectorLink {
    void recordByte(const terminal::Terminal& terminal, std::uint8_t byte) noexcept override {
      seen += char(byte);
      cursor_columns.push_back(terminal.screen().cursor.x);
    }
    Result<void> recordKeyEvent(KeyEventRecord) noexcept override { return {}; }
    std::string seen;
    std::vector<std::uint16_t> cursor_columns;
  } link;
  testing::TermioFixture inspected;
  testing::TermioFixture plain;
  std::lock_guard inspected_lock(inspected.renderer_state);
  std::lock_guard plain_lock(plain.renderer_state);
  inspected.termio.inspector = &link;
  // The runs cut an escape sequence and a three-byte character in the middle. The last literal is
  // in two parts because "\xadc" would be read as a single hex escape.
  for (const std::string_view run : {"ab\x1b[5", "", "G\xe4\xb8", "\xad" "c"}) {
    inspected.termio.processOutput(bytesOf(run));
    plain.termio.processOutput(bytesOf(run));
  }
  // The final "d" must reach the stream but not the link, whose record ends at "c".
  inspected.termio.inspector = nullptr;
  inspected.termio.processOutput(bytesOf("d"));
  plain.termio.processOutput(bytesOf("d"));
  EXPECT_EQ(link.seen, "ab\x1b[5G\xe4\xb8\xad" "c");
  // The sequence's four bytes all see column 2. It moves the cursor to column 5, index 4, where
  // the character's three bytes find it; that character is two cells wide, so "c" sees 6.
  EXPECT_EQ(link.cursor_columns, (std::vector<std::uint16_t>{0, 1, 2, 2, 2, 2, 4, 4, 4, 6}))
      << "each byte sees the cursor before the stream applies it";
  EXPECT_EQ(terminal::rowText(inspected.terminal.screen(), 0), terminal::rowText(plain.terminal.screen(), 0));
  EXPECT_EQ(inspected.terminal.screen().cursor.x, plain.terminal.screen().cursor.x);
}

}  // namespace
}  // namespace nimbrel::termio
