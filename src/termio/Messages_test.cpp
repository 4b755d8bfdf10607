// The mailbox messages: writes inline or owned, and dispose freeing exactly
// what a message owns.

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "support/TestAllocators.h"
#include "termio/AppMessage.h"
#include "termio/DerivedConfig.h"
#include "termio/IoMessage.h"
#include "termio/SurfaceMessage.h"
#include "termio/WriteRequest.h"

namespace nimbrel::termio {
namespace {

using testing::CountingAllocator;
using testing::FailingAllocator;

// A pattern in which 256 bytes in a row all differ, because 7 is odd and the sum wraps modulo 256:
// 1, 8, 15 and, at index 37, 260 - 256 = 4. A copy shifted by a few bytes therefore compares
// unequal.
std::vector<std::uint8_t> bytesOf(std::size_t length) {
  std::vector<std::uint8_t> bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = std::uint8_t(i * 7 + 1);
  return bytes;
}

// Spans have no operator==, so the tests compare vectors.
std::vector<std::uint8_t> copied(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// Covers the two forms writeReq() gives in these tests; another tag yields an empty span. The span
// of a small write points into the message itself, so the message must outlive it.
std::span<const std::uint8_t> written(const IoMessage& message) {
  switch (message.tag()) {
    case IoMessage::Tag::write_small:
      return {message.write_small.data.data(), message.write_small.len};
    case IoMessage::Tag::write_alloc:
      return {message.write_alloc.data, message.write_alloc.len};
    default:
      return {};
  }
}

// The lengths stand on both sides of the limit: 38 bytes make no allocation, 39 make exactly one.
// Zero bytes still form a valid, empty write.
TEST(IoMessage, WritesOfUpTo38BytesTravelInline) {
  struct Case {
    std::size_t length;
    IoMessage::Tag tag;
    std::size_t allocations;
  };
  for (const Case c : {Case{0, IoMessage::Tag::write_small, 0}, Case{1, IoMessage::Tag::write_small, 0},
                       Case{38, IoMessage::Tag::write_small, 0}, Case{39, IoMessage::Tag::write_alloc, 1},
                       Case{4096, IoMessage::Tag::write_alloc, 1}}) {
    // A new allocator per length lets each count start at zero.
    CountingAllocator allocator;
    const std::vector<std::uint8_t> bytes = bytesOf(c.length);
    const IoMessage message = *IoMessage::writeReq(allocator, bytes);
    EXPECT_EQ(message.tag(), c.tag) << c.length << " bytes";
    EXPECT_TRUE(message.isWrite());
    // Has to come before dispose(), which frees the bytes an alloc write points to.
    EXPECT_EQ(copied(written(message)), bytes) << c.length << " bytes";
    EXPECT_EQ(allocator.allocations, c.allocations) << c.length << " bytes";
    dispose(message);
    EXPECT_EQ(allocator.live_bytes, 0u) << c.length << " bytes";
  }
}

TEST(IoMessage, AWriteThatCannotBeCopiedIsOutOfMemory) {
  FailingAllocator allocator(1);
  // 39 is the shortest length that needs the allocator, so the failure can show.
  const std::vector<std::uint8_t> bytes = bytesOf(39);
  const Result<IoMessage> message = IoMessage::writeReq(allocator, bytes);
  ASSERT_FALSE(message);
  EXPECT_EQ(message.error(), Error::OutOfMemory);
}

// One allocator serves the whole test, so the count of frees at the end covers the messages
// disposed of before it. The payloads that own memory carry the allocator it came from, so
// dispose() needs no other argument.
TEST(IoMessage, EachFormKeepsItsTagAndDisposeFreesOnlyOwnedPayloads) {
  CountingAllocator allocator;
  const IoMessage config{.change_config = {.allocator = &allocator, .config = *allocator.create<DerivedConfig>()}};
  EXPECT_EQ(config.tag(), IoMessage::Tag::change_config);
  EXPECT_FALSE(config.isWrite());
  dispose(config);
  EXPECT_EQ(allocator.live_bytes, 0u) << "the io thread owns the configuration it is sent";

  const std::span<std::uint8_t> output = *allocator.allocArray<std::uint8_t>(100);
  dispose(IoMessage{
      .feed_output = {.allocator = &allocator, .data = output.data(), .len = output.size(), .replay = false}});
  EXPECT_EQ(allocator.live_bytes, 0u) << "output to feed is the io thread's to free";

  const SurfaceSize size{.screen_width = 805, .cell_width = 10};
  const IoMessage resize{.resize = {.size = size}};
  EXPECT_EQ(resize.tag(), IoMessage::Tag::resize);
  EXPECT_EQ(resize.resize.size.screen_width, 805u);

  static constexpr std::uint8_t reply[] = "\x1b[?997;1n";
  // The literal's terminating zero is not part of the reply, hence the - 1.
  const IoMessage stable{.write_stable = {.data = reply, .len = sizeof reply - 1}};
  EXPECT_EQ(stable.tag(), IoMessage::Tag::write_stable);
  EXPECT_TRUE(stable.isWrite());
  dispose(stable);  // borrowed: nothing to free

  // The tags other processes' records and logs know them by.
  const std::pair<IoMessage, int> tags[] = {
      {IoMessage{.color_scheme_report = {.force = true}}, 0},
      {IoMessage{.crash = {}}, 1},
      {IoMessage{.inspector = {.on = true}}, 3},
      {IoMessage{.set_output_tap = {.tap = {nullptr, nullptr}}}, 4},
      {IoMessage{.size_report = {.kind = SizeReport::csi_18_t}}, 6},
      {IoMessage{.clear_screen = {.history = false}}, 7},
      {IoMessage{.scroll_viewport = {.request = terminal::scroll::DeltaRow{-3}}}, 8},
      {IoMessage{.selection_scroll = {.start = true}}, 9},
      {IoMessage{.jump_to_prompt = {.delta = -1}}, 10},
      {IoMessage{.start_synchronized_output = {}}, 11},
      {IoMessage{.linefeed_mode = {.on = true}}, 12},
      {IoMessage{.focused = {.focused = true}}, 13},
  };
  // The expected numbers are written out instead of taken from the enum, so renumbering one of
  // these tags fails here.
  for (const auto& [message, tag] : tags) {
    EXPECT_EQ(int(message.tag()), tag);
    EXPECT_FALSE(message.isWrite()) << tag;
    dispose(message);
  }
  EXPECT_EQ(allocator.frees, 2u) << "only the configuration and the output were owned";
}

// 256 is the first length that no longer fits inline; at 0 and 255 the allocator is not touched.
TEST(WriteRequest, UpTo255BytesTravelInline) {
  struct Case {
    std::size_t length;
    WriteRequest::Form form;
  };
  for (const Case c : {Case{0, WriteRequest::Form::small}, Case{255, WriteRequest::Form::small},
                       Case{256, WriteRequest::Form::alloc}}) {
    CountingAllocator allocator;
    const std::vector<std::uint8_t> bytes = bytesOf(c.length);
    const WriteRequest request = *WriteRequest::init(allocator, bytes);
    EXPECT_EQ(request.form, c.form) << c.length << " bytes";
    EXPECT_EQ(copied(request.bytes()), bytes) << c.length << " bytes";
    EXPECT_EQ(allocator.allocations, c.form == WriteRequest::Form::alloc ? 1u : 0u);
    dispose(request);
    EXPECT_EQ(allocator.live_bytes, 0u) << c.length << " bytes";
  }
  FailingAllocator failing(1);
  EXPECT_EQ(WriteRequest::init(failing, bytesOf(256)).error(), Error::OutOfMemory);

  static constexpr std::uint8_t path[] = "/home";
  // Length 5 leaves out the terminating zero. The array is static, so the borrowed bytes outlive
  // the request.
  const WriteRequest stable = WriteRequest::initStable(std::span(path, 5));
  // The same address shows that nothing was copied.
  EXPECT_EQ(stable.bytes().data(), path);
  dispose(stable);
}

TEST(SurfaceMessage, DisposeFreesTheBytesOfClipboardWritesAndWorkingDirectories) {
  CountingAllocator allocator;
  // 300 bytes are over the inline limit of 255, so each request below takes its own allocation.
  const std::vector<std::uint8_t> long_text = bytesOf(300);
  const SurfaceMessage clipboard{
      .payload = {.clipboard_write = {.data = *WriteRequest::init(allocator, long_text),
                                      .kind = Clipboard::primary}},
      .tag = SurfaceMessage::Tag::clipboard_write};
  const SurfaceMessage pwd{.payload = {.pwd_change = *WriteRequest::init(allocator, long_text)},
                           .tag = SurfaceMessage::Tag::pwd_change};
  // The queued message carries a copy of pwd that points to the same bytes, so only one of the two
  // may be disposed of.
  const AppMessage queued{.payload = {.surface_message = {.target = {}, .message = pwd}},
                          .kind = AppMessage::Kind::surface_message};
  EXPECT_EQ(allocator.live_bytes, 600u);
  dispose(clipboard);
  EXPECT_EQ(allocator.live_bytes, 300u);
  // Disposing of the outer app message has to reach the bytes of the surface message inside it.
  dispose(queued);
  EXPECT_EQ(allocator.live_bytes, 0u);

  // Nothing else owns memory: disposing of it frees nothing.
  dispose(SurfaceMessage{.payload = {.child_exited = {.exit_code = 1, .runtime_ms = 20}},
                         .tag = SurfaceMessage::Tag::child_exited});
  dispose(AppMessage{.payload = {.close = {}}, .kind = AppMessage::Kind::close});
  // Still the two frees from above, one per request.
  EXPECT_EQ(allocator.frees, 2u);
}

}  // namespace
}  // namespace nimbrel::termio
