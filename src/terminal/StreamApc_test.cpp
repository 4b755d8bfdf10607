/*
 * Feeds kitty graphics commands through a terminal stream and checks the replies, the log lines
 * and the images stored. A table covers the commands and their quiet levels; further tests split a
 * command between two feeds, read files and make allocations fail. Tests that compare replies call
 * record() on the handler before feeding. The GraphicsResponse tests at the end encode responses
 * directly, without a terminal.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Base64Encode.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"
#include "support/TestAllocators.h"
#include "terminal/TestStream.h"
#include "terminal/kitty/Graphics.h"

namespace nimbrel::terminal {
namespace {

using ::testing::ElementsAreArray;

std::string apc(std::string_view body) { return "\x1b_" + std::string(body) + "\x1b\\"; }

// Drops log lines from other scopes, so that only graphics messages are compared.
std::vector<std::string> kittyLines(const testing::LogCapture& captured) {
  std::vector<std::string> lines;
  for (const std::string& line : captured.lines()) {
    if (line.find("(kitty_gfx)") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

constexpr std::string_view erroneous = "warning(kitty_gfx): erroneous kitty graphics response: ";

// One run of commands on a fresh terminal, with all its replies joined in `replies` and the number
// of images left at the end in `images`. In the cases with too little data, s=2,v=1 at f=24 asks
// for 2 * 1 * 3 = 6 bytes, while "AAAA" decodes to 3.
struct GraphicsCase {
  const char* reason;
  std::vector<std::string> commands;  // APC bodies, sent in order
  std::string replies;
  std::vector<std::string> logged;  // messages after the erroneous-response prefix
  std::size_t images = 0;
  std::uint64_t limit = kitty::graphics::ImageStorage::default_limit;
};

// "AAAA" is three zero bytes: one RGB pixel.
const GraphicsCase graphics_cases[] = {
    {"limit 0 runs nothing", {"Ga=T,i=1,f=24,s=1,v=1;AAAA"}, "", {}, 0, 0},
    {"a one-pixel transmit and display is answered", {"Ga=T,i=1,f=24,s=1,v=1;AAAA"}, "\x1b_Gi=1;OK\x1b\\", {}, 1},
    {"the display's placement id comes back",
     {"Ga=T,i=1,p=5,f=24,s=1,v=1;AAAA"}, "\x1b_Gi=1,p=5;OK\x1b\\", {}, 1},
    {"id and number together: log only",
     {"Ga=t,i=1,I=2"}, "", {"EINVAL: image ID and number are mutually exclusive"}},
    {"a number alone gets the first free id",
     {"Ga=t,I=9,f=24,s=1,v=1;AAAA"}, "\x1b_Gi=2147483647,I=9;OK\x1b\\", {}, 1},
    {"an implicit id is answered with nothing", {"Ga=t,f=24,s=1,v=1;AAAA"}, "", {}, 1},
    {"too little data", {"Ga=t,i=3,f=24,s=2,v=1;AAAA"}, "\x1b_Gi=3;EINVAL: invalid data\x1b\\",
     {"EINVAL: invalid data"}},
    {"quiet 1 still reports a failure", {"Ga=t,i=3,q=1,f=24,s=2,v=1;AAAA"},
     "\x1b_Gi=3;EINVAL: invalid data\x1b\\", {"EINVAL: invalid data"}},
    {"quiet 2 reports nothing", {"Ga=t,i=3,q=2,f=24,s=2,v=1;AAAA"}, "", {"EINVAL: invalid data"}},
    {"quiet 1 suppresses OK", {"Ga=t,i=3,q=1,f=24,s=1,v=1;AAAA"}, "", {}, 1},
    {"a chunked upload answers once complete",
     {"Ga=t,i=4,f=24,s=2,v=1,m=1;AAAA", "Gm=0;AAAA"}, "\x1b_Gi=4;OK\x1b\\", {}, 1},
    {"a later chunk inherits quiet 2",
     {"Ga=t,i=4,q=2,f=24,s=2,v=1,m=1;AAAA", "Gm=0;AAAA"}, "", {}, 1},
    {"a later chunk may name its own quiet level",
     {"Ga=t,i=4,q=2,f=24,s=2,v=1,m=1;AAAA", "Gq=1,m=0;AAAA"}, "", {}, 1},
    {"a query stores nothing", {"Ga=q,i=31,s=1,v=1,f=24;AAAA"}, "\x1b_Gi=31;OK\x1b\\", {}},
    {"a query without id", {"Ga=q,s=1,v=1,f=24;AAAA"}, "", {"EINVAL: image ID required"}},
    // base64 of "/nonexistent": the stream's terminal reads no files at all.
    {"a query naming a file", {"Ga=q,i=31,t=f;L25vbmV4aXN0ZW50"}, "\x1b_Gi=31;EINVAL: unsupported medium\x1b\\",
     {"EINVAL: unsupported medium"}},
    {"a file transmission", {"Ga=t,i=6,t=f,f=24,s=1,v=1;L25vbmV4aXN0ZW50"},
     "\x1b_Gi=6;EINVAL: unsupported medium\x1b\\", {"EINVAL: unsupported medium"}},
    {"an animation action: log only", {"Ga=f,i=1"}, "", {"ERROR: unimplemented action"}},
    {"a delete answers nothing", {"Ga=t,i=1,f=24,s=1,v=1;AAAA", "Ga=d,d=A"}, "\x1b_Gi=1;OK\x1b\\", {}, 0},
    {"a display of a missing image", {"Ga=p,i=8"}, "\x1b_Gi=8;ENOENT: image not found\x1b\\",
     {"ENOENT: image not found"}},
    {"other APC strings are ignored", {"Xa=T,i=1,f=24,s=1,v=1;AAAA"}, "", {}},
};

TEST(StreamApc, GraphicsCommandsAnswerAsTheirQuietLevelAllows) {
  for (const GraphicsCase& c : graphics_cases) {
    SCOPED_TRACE(c.reason);
    StreamTerminal t(20, 5);
    // Over 20 columns and 5 rows this makes a cell 10 by 20 pixels.
    t.terminal->width_px = 200;
    t.terminal->height_px = 100;
    t.handler().record();
    ASSERT_TRUE(t.screen().kitty_images.setLimit(c.limit));
    // Created after the setup, so that the lines compared come from the commands.
    const testing::LogCapture captured;
    for (const std::string& command : c.commands) t.feed(apc(command));
    EXPECT_EQ(t.handler().replies, c.replies);
    std::vector<std::string> expected;
    for (const std::string& message : c.logged) expected.push_back(std::string(erroneous) + message);
    // The match covers number and order too, so a case with an empty `logged` fails if any
    // graphics line appears.
    EXPECT_THAT(kittyLines(captured), ElementsAreArray(expected));
    EXPECT_EQ(t.screen().kitty_images.images().size(), c.images);
  }
}

TEST(StreamApc, ACommandSplitAnywhereStillRuns) {
  const std::string bytes = apc("Ga=T,i=1,f=24,s=1,v=1;AAAA");
  // The cuts include both ends, where one of the feeds is empty, and the places inside ESC _ and
  // ESC \, where the parser must carry its state over to the next feed.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    StreamTerminal t(20, 5);
    t.handler().record();
    t.feed(bytes.substr(0, cut));
    t.feed(bytes.substr(cut));
    EXPECT_EQ(t.handler().replies, "\x1b_Gi=1;OK\x1b\\") << cut;
  }
}

// The string gets its full encoded length first, because base64Encode fills the space it is given.
std::string base64(std::string_view bytes) {
  std::string encoded(base64EncodedLength(bytes.size()), '\0');
  base64Encode(bytes, encoded);
  return encoded;
}

// An owner may let its terminal read files; a query then reads and keeps
// nothing, and reports whether the data could be had.
TEST(StreamApc, AQueryReadsAFileItsOwnerAllows) {
  const testing::TemporaryDirectory folder;
  const std::string present = folder / "pixel.rgb";
  // The temporary stream is closed at the end of this statement, so the three bytes, one RGB
  // pixel, are on disk before the query reads them.
  std::ofstream(present) << std::string(3, '\0');
  const std::string missing = folder / "missing.rgb";
  StreamTerminal t(20, 5);
  t.handler().record();
  // Without this the query would be answered "unsupported medium", as in the table's cases with
  // t=f.
  t.screen().kitty_images.accepted_media.file = true;

  t.feed(apc("Ga=q,i=31,t=f;" + base64(missing)));
  EXPECT_EQ(t.handler().replies, "\x1b_Gi=31;EINVAL: invalid data\x1b\\");
  // Replies add up over feeds, so the first one is cleared to compare the second alone.
  t.handler().replies.clear();
  t.feed(apc("Ga=q,i=31,t=f,f=24,s=1,v=1;" + base64(present)));
  EXPECT_EQ(t.handler().replies, "\x1b_Gi=31;OK\x1b\\");
  // The query must leave the file in place as well as store no image.
  EXPECT_TRUE(std::filesystem::exists(present));
  EXPECT_TRUE(t.screen().kitty_images.images().empty());
}

// Every allocation of a command fails in turn: the parse fails silently, the
// client hears of the missing memory, or a failure that was recovered from
// leaves the image stored and answered OK; the reply always tells the truth.
TEST(StreamApc, EveryAllocationFailureIsSilentOrEnomem) {
  // Counts what building a terminal allocates, so that the loop can place its failures after that
  // point. If the setup took 40 allocations, k = 1 would aim at number 41.
  testing::CountingAllocator counting;
  { StreamTerminal counted(20, 5, counting); }
  const std::size_t setup = counting.allocations;
  const std::string command = apc("Ga=t,i=5,f=24,s=1,v=1;AAAA");
  bool answered_enomem = false;
  for (std::size_t k = 1;; ++k) {
    testing::FailingAllocator failing(setup + k);
    StreamTerminal t(20, 5, failing);
    t.handler().record();
    const testing::LogCapture captured;
    t.feed(command);
    // No failure means that k has passed the command's last allocation. This is the loop's normal
    // way out, as its header sets no bound, and the command must then have succeeded in full.
    if (!failing.failed()) {
      EXPECT_EQ(t.handler().replies, "\x1b_Gi=5;OK\x1b\\");
      break;
    }
    SCOPED_TRACE(k);
    // Whether the image was kept decides which reply is right: OK if it was, and otherwise either
    // ENOMEM or nothing at all.
    const bool stored = !t.screen().kitty_images.images().empty();
    if (stored) {
      EXPECT_EQ(t.handler().replies, "\x1b_Gi=5;OK\x1b\\");
    } else if (!t.handler().replies.empty()) {
      EXPECT_EQ(t.handler().replies, "\x1b_Gi=5;ENOMEM: out of memory\x1b\\");
      answered_enomem = true;
    }
  }
  // Without this the test would also pass if no failure were ever reported to the client.
  EXPECT_TRUE(answered_enomem);
}

TEST(StreamApc, WithoutWritePtyNothingIsSentAndTheCommandStillRuns) {
  // record() is left out on purpose of the test's name, so only the stored image can show that the
  // command ran.
  StreamTerminal t(20, 5);
  t.feed(apc("Ga=t,i=1,f=24,s=1,v=1;AAAA"));
  EXPECT_EQ(t.screen().kitty_images.images().size(), 1u);
}

// The response's fields are the message, image id, image number and placement id, in that order. A
// zero counts as absent and is left out of the wire form: {"OK", 5, 0, 2} gives i=5,p=2 with no I.
struct EncodeCase {
  kitty::graphics::Response response;
  std::string_view wire;
};

TEST(GraphicsResponse, EncodesTheIdsPresent) {
  const EncodeCase cases[] = {
      {{"OK", 5, 0, 2}, "\x1b_Gi=5,p=2;OK\x1b\\"},
      {{"OK", 5, 9, 0}, "\x1b_Gi=5,I=9;OK\x1b\\"},
      {{"OK", 0, 9, 3}, "\x1b_GI=9,p=3;OK\x1b\\"},
      {{"EINVAL: invalid data", 4294967295u, 0, 0}, "\x1b_Gi=4294967295;EINVAL: invalid data\x1b\\"},
      {{"OK", 0, 0, 7}, ""},  // a placement id alone names nothing
  };
  for (const EncodeCase& c : cases) {
    std::array<char, 64> buffer;
    input::SpanWriter out(buffer);
    // Encoding succeeds even for the response that names nothing; its output is just empty.
    ASSERT_TRUE(c.response.encode(out));
    EXPECT_EQ(out.written(), c.wire);
  }
}

TEST(GraphicsResponse, AReplyThatDoesNotFitFails) {
  std::array<char, 8> buffer;
  input::SpanWriter out(buffer);
  // The whole reply, ESC _ Gi=5;OK ESC \, takes 11 bytes, three more than the buffer holds.
  EXPECT_FALSE((kitty::graphics::Response{"OK", 5}.encode(out)));
}

}  // namespace
}  // namespace nimbrel::terminal
