// The io stream's answers to status queries, byte for byte, and how each
// travels to the io thread.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "termio/TestIoStream.h"

namespace nimbrel::termio {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Feeds status queries to the io stream and compares the queued messages as text, whose first word
// tells how the bytes travel: write_small inside the message, write_alloc in memory the reader
// frees. Reading the messages empties the mailbox, so a second look sees only what came later. The
// table gives each query a fresh terminal; the tests after it set the handler's allocator or
// version before feeding, because the reply is built while the bytes are parsed.
struct Query {
  std::string input;
  std::string reply;
};

TEST(IoHandlerReplies, ByteExact) {
  const Query queries[] = {
      {"\x1b[6n", "write_small ESC[1;1R"},
      {"\x1b[24;80H\x1b[6n", "write_small ESC[24;80R"},
      // Margins top 5 and left 3 (from 0) in origin mode: row 7, column 4
      // report as 3;2.
      {"\x1b[6;20r\x1b[?69h\x1b[4;40s\x1b[?6h\x1b[3;2H\x1b[6n", "write_small ESC[3;2R"},
      // A cursor above the top margin (origin mode brought back with the
      // saved cursor) reports row 1.
      {"\x1b[?6h\x1b[3;5H\x1b" "7\x1b[6;20r\x1b" "8\x1b[6n", "write_small ESC[1;5R"},
      {"\x1b[5n", "write_stable ESC[0n"},
      {"\x1b[?1049h\x1b[?1049$p", "write_small ESC[?1049;1$y"},
      {"\x1b[?1049$p", "write_small ESC[?1049;2$y"},
      {"\x1b[?9999$p", "write_small ESC[?9999;0$y"},
      // ?4 is the DEC mode, not the ANSI insert mode of the same number.
      {"\x1b[4h\x1b[?4$p", "write_small ESC[?4;2$y"},
      {"\x1b[?4h\x1b[?4$p", "write_small ESC[?4;1$y"},
      {"\x1b[>q", "write_small ESCP>|nimbrel " + std::string(coreVersionString()) + "ESC\\"},
      {"\x1b[>0q", "write_small ESCP>|nimbrel " + std::string(coreVersionString()) + "ESC\\"},
      {"\x1b[?u", "write_small ESC[?0u"},
      {"\x1b[>31u\x1b[?u", "write_small ESC[?31u"},
      {"\x1b[?996n", "color_scheme_report force=true"},
  };
  for (const Query& query : queries) {
    SCOPED_TRACE(escaped(query.input));
    // Some inputs leave margins, origin mode or the alternate screen set, which would change the
    // next query's answer on a shared terminal.
    IoStreamTerminal t(80, 24);
    t.feed(query.input);
    EXPECT_THAT(t.ioMessages(), ElementsAre(query.reply));
    EXPECT_THAT(t.surfaceMessages(), IsEmpty());
    EXPECT_TRUE(t.handler().writer_messaged);
  }
}

TEST(IoHandlerReplies, VersionReportsUpTo38BytesTravelInlineLongerOnesAllocated) {
  const std::string fits(24, '1');     // 14 bytes of frame and name, 38 in all
  const std::string too_long(25, '2');  // 39
  for (const std::string& version : {fits, too_long}) {
    // Declared before the terminal so that it outlives the handler, which holds a pointer to it.
    testing::CountingAllocator replies;
    IoStreamTerminal t;
    t.handler().allocator = &replies;
    t.handler().version = version;
    t.feed("\x1b[>q");
    const std::string bytes = "ESCP>|nimbrel " + version + "ESC\\";
    const bool inline_reply = version.size() == 24;
    EXPECT_THAT(t.ioMessages(), ElementsAre((inline_reply ? "write_small " : "write_alloc ") + bytes));
    EXPECT_EQ(replies.allocations, inline_reply ? 0u : 1u);
    // Holds only after ioMessages() above has drained the mailbox.
    EXPECT_EQ(replies.live_bytes, 0u) << "the test's drain frees what was allocated";
  }
}

TEST(IoHandlerReplies, AVersionReportThatCannotBeAllocatedIsLoggedAndSendsNothing) {
  testing::FailingAllocator replies(1);
  IoStreamTerminal t;
  t.handler().allocator = &replies;
  // 43 bytes and 14 of framing make 57, past the inline limit of 38, so the reply has to ask the
  // failing allocator.
  t.handler().version = std::string_view("a version string long enough to need memory");
  testing::LogCapture captured;
  t.feed("\x1b[>q\x1b[5n");
  EXPECT_THAT(captured.lines(), ElementsAre("warning(io_handler): error handling VT action action=.xtversion "
                                            "err=error.OutOfMemory"));
  EXPECT_THAT(t.ioMessages(), ElementsAre("write_stable ESC[0n")) << "the stream went on";
}

TEST(IoHandlerReplies, AVersionReportTooLongForItsBufferIsLogged) {
  // 300 + 14 = 314 bytes overflow the buffer the report is composed in, hence NoSpaceLeft and not
  // OutOfMemory.
  const std::string version(300, 'v');
  IoStreamTerminal t;
  t.handler().version = version;
  testing::LogCapture captured;
  t.feed("\x1b[>q");
  EXPECT_THAT(captured.lines(), ElementsAre("warning(io_handler): error handling VT action action=.xtversion "
                                            "err=error.NoSpaceLeft"));
  EXPECT_THAT(t.ioMessages(), IsEmpty());
}

TEST(IoHandlerReplies, TheTitleReportIsTheSurfaces) {
  IoStreamTerminal t;
  // Setting the title sends the surface a message of its own, which is drained before the query so
  // that the report stands alone.
  t.feed("\x1b]2;mine\x07");
  (void)t.surfaceMessages();
  t.feed("\x1b[21t");
  EXPECT_THAT(t.surfaceMessages(), ElementsAre("report_title"));
  EXPECT_THAT(t.ioMessages(), IsEmpty());
}

}  // namespace
}  // namespace nimbrel::termio
