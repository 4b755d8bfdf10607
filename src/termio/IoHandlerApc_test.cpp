// Graphics commands on the io stream: each runs as on the terminal-only
// stream, and its reply goes to the io thread, inline when short.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Base64Encode.h"
#include "support/LogCapture.h"
#include "terminal/kitty/ImageStorage.h"
#include "termio/TestIoStream.h"

namespace nimbrel::termio {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string apc(std::string_view body) { return "\x1b_" + std::string(body) + "\x1b\\"; }

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(NIMBREL_FIXTURES_DIR "/png/") + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string base64(std::string_view bytes) {
  std::string encoded(base64EncodedLength(bytes.size()), '\0');
  base64Encode(bytes, encoded);
  return encoded;
}

// A big-endian 32-bit number of the PNG header.
std::uint32_t headerNumber(std::string_view png, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = at; i < at + 4; ++i) value = value << 8 | std::uint8_t(png[i]);
  return value;
}

// A PNG sent as a client sends it, in chunks of base64 with m=1 on all but
// the last; its size is read from the file's header, its pixels from the
// decoded copy beside it.
TEST(IoHandlerApc, AChunkedPngIsStoredWithItsSizeAndAnsweredOnce) {
  const std::string png = fixture("interlaced.png");
  const std::string pixels = fixture("interlaced.rgba");
  const std::string encoded = base64(png);
  IoStreamTerminal t;
  for (std::size_t at = 0; at < encoded.size(); at += 128) {
    const bool last = at + 128 >= encoded.size();
    const std::string keys = at == 0 ? "a=t,i=31,f=100," : "";
    t.feed(apc(fmt::format("G{}m={};{}", keys, last ? 0 : 1, encoded.substr(at, 128))));
    if (!last) {
      EXPECT_THAT(t.ioMessages(), IsEmpty());
    }
  }
  EXPECT_THAT(t.ioMessages(), ElementsAre("write_small ESC_Gi=31;OKESC\\"));
  const terminal::kitty::graphics::Image* image = t.screen().kitty_images.image(31);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, headerNumber(png, 16));
  EXPECT_EQ(image->height, headerNumber(png, 20));
  const auto data = image->data.bytes();
  EXPECT_EQ(std::string(data.begin(), data.end()), pixels);
  EXPECT_TRUE(t.handler().writer_messaged);
}

TEST(IoHandlerApc, RepliesAsTheCommandAsks) {
  struct Case {
    std::string body;
    std::vector<std::string> io;
  };
  const Case cases[] = {
      // Neither id nor number: nothing to answer, whatever the outcome.
      {"Ga=t,f=24,s=1,v=1;AAAA", {}},
      {"Ga=t,f=24,s=2,v=1;AAAA", {}},
      {"Ga=q,i=5,s=1,v=1,f=24;AAAA", {"write_small ESC_Gi=5;OKESC\\"}},
      {"Ga=t,I=9,f=24,s=1,v=1;AAAA", {"write_small ESC_Gi=2147483647,I=9;OKESC\\"}},
      // A two-letter key is passed over with every pair after it up to the
      // payload: the second id never counts.
      {"Ga=q,i=5,s=1,v=1,f=24,ab=1,i=6;AAAA", {"write_small ESC_Gi=5;OKESC\\"}},
      // ESC _ G, "i=", the id, ";", the 23-byte message and ESC \: 38 bytes
      // travel inline, 39 as a copy.
      {"Ga=p,i=1000000", {"write_small ESC_Gi=1000000;ENOENT: image not foundESC\\"}},
      {"Ga=p,i=10000000", {"write_alloc ESC_Gi=10000000;ENOENT: image not foundESC\\"}},
      {"Xa=q,i=5,s=1,v=1,f=24;AAAA", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    IoStreamTerminal t;
    t.feed(apc(c.body));
    EXPECT_THAT(t.ioMessages(), ::testing::ElementsAreArray(c.io));
  }
}

std::string apcWarning(std::string_view error) {
  return "warning(terminal_apc): kitty graphics protocol error: error." + std::string(error);
}

// One RGB pixel row of four pixels is 12 bytes, 16 in base64.
TEST(IoHandlerApc, APayloadPastTheLimitIsDroppedWithItsWarning) {
  IoStreamTerminal t;
  t.handler().apc = terminal::apc::Handler(16);
  const std::string pixels = base64(std::string(12, '\x7f'));
  testing::LogCapture captured;
  t.feed(apc("Ga=t,i=1,f=24,s=4,v=1;" + pixels));
  EXPECT_THAT(captured.lines(), IsEmpty());
  EXPECT_THAT(t.ioMessages(), ElementsAre("write_small ESC_Gi=1;OKESC\\"));
  t.feed(apc("Ga=t,i=2,f=24,s=4,v=1;" + pixels + "=") + apc("Ga=q,i=3,s=1,v=1,f=24;AAAA"));
  EXPECT_THAT(captured.lines(), ElementsAre(apcWarning("OutOfMemory")));
  // The next command is read afresh.
  EXPECT_THAT(t.ioMessages(), ElementsAre("write_small ESC_Gi=3;OKESC\\"));
  EXPECT_EQ(t.screen().kitty_images.image(2), nullptr);
}

TEST(IoHandlerApc, AReplyThatCannotBeCopiedIsLoggedAndNotSent) {
  SwitchableAllocator allocator;
  IoStreamTerminal t(10, 5, allocator);
  testing::LogCapture captured;
  t.handler().apc.start();
  for (const char c : std::string_view("Ga=p,i=10000000")) t.handler().apc.feed(allocator, std::uint8_t(c));
  allocator.refuse = true;
  {
    std::lock_guard lock(t.renderer_state);
    t.handler().apcEnd();
  }
  allocator.refuse = false;
  EXPECT_THAT(captured.lines(), ::testing::Contains("warning(io_handler): error handling VT action action=.apc_end "
                                                    "err=error.OutOfMemory"));
  EXPECT_THAT(t.ioMessages(), IsEmpty());
}

}  // namespace
}  // namespace nimbrel::termio
