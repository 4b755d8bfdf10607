// The ordered writes: each 64-byte buffer is one write, seen here as one
// message of a sequenced-packet socket, and a stream socket with little room
// splits writes without reordering or losing a byte.

#include "termio/PtyWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "platform/loop/TestLoop.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"

namespace nimbrel::termio {
namespace {

using platform::loop_test::Fd;
using platform::loop_test::makeSocketPair;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Only a view of the text. Temporaries may be passed to queue through it, since queue copies the
// bytes into its buffers before it returns.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Runs the loop until the writer is idle, then reads every message.
std::vector<std::string> writesSeen(platform::EventLoop& loop, PtyWriter& writer, const Fd& reader) {
  while (writer.busy()) EXPECT_TRUE(loop.run(platform::RunMode::once));
  std::vector<std::string> messages;
  // Larger than the 64 bytes of a buffer, so no message is cut short and each read yields exactly
  // one write.
  std::array<char, 256> buffer;
  for (ssize_t n; (n = ::read(reader.get(), buffer.data(), buffer.size())) > 0;) messages.emplace_back(buffer.data(), n);
  return messages;
}

// One input and the exact messages expected for it, in order.
struct Case {
  std::string_view name;
  std::string input;
  bool linefeed;
  std::vector<std::string> writes;
};

TEST(PtyWriter, CutsBytesIntoWritesOfAtMost64InOrder) {
  // The repeating alphabet does not line up with 64, so swapped or shifted pieces would differ
  // from those expected. 200 bytes make three full writes and one of 8.
  const std::string two_hundred = [] {
    std::string text;
    for (int i = 0; i < 200; ++i) text += char('a' + i % 26);
    return text;
  }();
  const std::vector<Case> cases = {
      {"200 bytes", two_hundred, false,
       {two_hundred.substr(0, 64), two_hundred.substr(64, 64), two_hundred.substr(128, 64), two_hundred.substr(192)}},
      {"a carriage return gains a line feed", "a\rb", true, {"a\r\nb"}},
      {"without linefeed it stays alone", "a\rb", false, {"a\rb"}},
      {"64 carriage returns become 32 pairs twice", std::string(64, '\r'), true,
       {[] {
          // 32 pairs fill a buffer exactly: after 31 the length is 62, still under the limit of
          // 63, so one more pair fits.
          std::string pairs;
          for (int i = 0; i < 32; ++i) pairs += "\r\n";
          return pairs;
        }(),
        [] {
          std::string pairs;
          for (int i = 0; i < 32; ++i) pairs += "\r\n";
          return pairs;
        }()}},
      {"a pair never splits at 63", std::string(62, 'x') + "\ry", true, {std::string(62, 'x') + "\r\n", "y"}},
      {"nothing", "", false, {}},
  };
  for (const Case& c : cases) {
    // Each case gets its own loop, sockets and writer, so no message or buffer carries over from
    // the case before.
    platform::EventLoop loop = *platform::EventLoop::init();
    const platform::loop_test::Pair pair = makeSocketPair(SOCK_SEQPACKET);
    PtyWriter writer(loop, heapAllocator());
    writer.fd = pair.second.get();
    ASSERT_TRUE(writer.queue(bytesOf(c.input), c.linefeed)) << c.name;
    // For the empty input queue takes no buffer, so the writer is never busy and no message
    // arrives.
    EXPECT_THAT(writesSeen(loop, writer, pair.first), ElementsAreArray(c.writes)) << c.name;
  }
}

TEST(PtyWriter, PartialWritesFinishBeforeTheNextBuffer) {
  platform::EventLoop loop = *platform::EventLoop::init();
  const platform::loop_test::Pair pair = makeSocketPair(SOCK_STREAM);
  // A small send buffer, far below the amount sent, makes the socket fill up while buffers are
  // still waiting.
  const int small = 4096;
  ASSERT_EQ(setsockopt(pair.second.get(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
  PtyWriter writer(loop, heapAllocator());
  writer.fd = pair.second.get();
  std::string sent;
  // Counting numbers make a lost, doubled or moved piece visible. They come to 108890 bytes,
  // queued in 109 calls; a full call of 1000 bytes takes 15 whole buffers and one of 40 bytes.
  for (int i = 0; i < 20000; ++i) sent += std::to_string(i) + ",";
  // Several queues, so that later ones wait behind earlier ones.
  for (std::size_t at = 0; at < sent.size(); at += 1000) ASSERT_TRUE(writer.queue(bytesOf(sent.substr(at, 1000)), false));

  std::string received;
  std::array<char, 333> buffer;  // reads that never line up with the buffers
  // Both conditions are needed: the writer can be idle while its last bytes are still in the
  // socket, unread.
  while (writer.busy() || received.size() < sent.size()) {
    // The loop must not wait here: once the socket is full, only the reads below, on this same
    // thread, make room for further writes.
    ASSERT_TRUE(loop.run(platform::RunMode::no_wait));
    for (ssize_t n; (n = ::read(pair.first.get(), buffer.data(), buffer.size())) > 0;) received.append(buffer.data(), n);
  }
  EXPECT_EQ(received, sent);
}

TEST(PtyWriter, BuffersBeyondThoseHeldInPlaceComeFromTheAllocator) {
  platform::EventLoop loop = *platform::EventLoop::init();
  const platform::loop_test::Pair pair = makeSocketPair(SOCK_SEQPACKET);
  // Limits how often the pool can grow, so that the second queue call below runs out partway
  // through.
  testing::FailingAllocator allocator(3);
  PtyWriter writer(loop, allocator);
  writer.fd = pair.second.get();
  // 32 buffers in place, then chunks of one and two buffers: no more.
  ASSERT_TRUE(writer.queue(bytesOf(std::string(33 * 64, 'q')), false));
  // 33 full buffers are needed: 32 are held in place, and the last takes the single buffer of the
  // first chunk.
  EXPECT_EQ(allocator.allocations, 1u);
  // Needs three more buffers. The second chunk gives two, and the third cannot be had, so the call
  // fails with two thirds of its bytes queued.
  const Result<void> more = writer.queue(bytesOf(std::string(3 * 64, 'r')), false);
  ASSERT_FALSE(more);
  EXPECT_EQ(more.error(), Error::OutOfMemory);
  // What was queued before the failure still goes out.
  const std::vector<std::string> writes = writesSeen(loop, writer, pair.first);
  // The 33 buffers of the first call and the two that the failed call managed to queue.
  ASSERT_EQ(writes.size(), 35u);
  // Index 32 is the last buffer of the first call and index 34 the second of the failed one, so
  // the order across the calls held.
  EXPECT_EQ(writes[32], std::string(64, 'q'));
  EXPECT_EQ(writes[34], std::string(64, 'r'));
}

TEST(PtyWriter, EachFailedWriteIsLoggedAndItsBufferGivenBack) {
  platform::EventLoop loop = *platform::EventLoop::init();
  const platform::loop_test::Pair pair = makeSocketPair(SOCK_SEQPACKET);
  ::shutdown(pair.second.get(), SHUT_WR);
  // Writing to a socket shut down for writing raises SIGPIPE, which by default ends the process.
  // Ignored, it leaves the write to fail with an error that the writer can log.
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous{};
  sigaction(SIGPIPE, &ignore, &previous);
  testing::FailingAllocator no_memory(1);
  PtyWriter writer(loop, no_memory);
  writer.fd = pair.second.get();
  nimbrel::testing::LogCapture captured;
  // 100 bytes make two buffers, of 64 and 36 bytes, hence two failed writes.
  ASSERT_TRUE(writer.queue(bytesOf(std::string(100, 'l')), false));
  while (writer.busy()) ASSERT_TRUE(loop.run(platform::RunMode::once));
  sigaction(SIGPIPE, &previous, nullptr);
  // Two lines show that the first failure did not keep the second buffer from being tried.
  EXPECT_THAT(captured.lines(), ElementsAre("error(io_exec): write error: error.BrokenPipe",
                                            "error(io_exec): write error: error.BrokenPipe"));
  // Both buffers are back: all 32 held in place serve again.
  EXPECT_TRUE(writer.queue(bytesOf(std::string(32 * 64, 'm')), false));
}

}  // namespace
}  // namespace nimbrel::termio
