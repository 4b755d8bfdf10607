/*
 * Checks both inflating functions against streams made by zlib itself: round trips, failures with
 * the exact line each logs, the number and size of blocks taken, and an allocator that refuses.
 * The table tests give each case its own log capture and counting allocator, so lines and bytes
 * from one case cannot leak into the next. Inputs come from a generator with a fixed seed, so
 * every run compares the same data.
 */
#include "terminal/kitty/Inflate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/kitty/TestImages.h"

namespace nimbrel::terminal::kitty::graphics {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace graphics::testing;

// Values lie in 0 to alphabet - 1, so a small alphabet makes the data compressible: 16 values
// carry 4 bits in each 8-bit byte. The fixed seed gives the same bytes for the same arguments.
Bytes randomBytes(std::size_t length, unsigned alphabet) {
  std::mt19937 random(11);
  Bytes bytes(length);
  for (auto& b : bytes) b = std::uint8_t(random() % alphabet);
  return bytes;
}

Bytes compressAt(const Bytes& bytes, int level) {
  // The worst-case size, so compress2 cannot fail for lack of room. It then overwrites `size` with
  // the length it really wrote, which the resize below needs.
  uLongf size = compressBound(uLong(bytes.size()));
  Bytes out(size);
  EXPECT_EQ(compress2(out.data(), &size, bytes.data(), uLong(bytes.size()), level), Z_OK);
  out.resize(size);
  return out;
}

TEST(Inflate, GivesBackWhatZlibCompressed) {
  // Level 0 stores the data uncompressed and 9 works hardest. A length of 0 still has a header and
  // checksum to get through, while 300'000 bytes overrun the 16 KiB scratch window many times in
  // the counting pass.
  for (const int level : {0, 1, 6, 9}) {
    for (const std::size_t length : {0u, 1u, 1000u, 300'000u}) {
      const Bytes data = randomBytes(length, 16);
      nimbrel::testing::LogCapture log;
      const Bytes compressed = compressAt(data, level);
      const Result<ByteBuffer> inflated = inflate(heapAllocator(), compressed, 1 << 20);
      ASSERT_TRUE(inflated) << level << " " << length;
      EXPECT_EQ(bytesOf(*inflated), data) << level << " " << length;
      const Result<ByteBuffer> expected = inflateExpected(heapAllocator(), compressed, length);
      ASSERT_TRUE(expected) << level << " " << length;
      EXPECT_EQ(bytesOf(*expected), data) << level << " " << length;
      EXPECT_THAT(log.lines(), IsEmpty());
    }
  }
}

TEST(Inflate, FailuresLogTheInflatersMessage) {
  const Bytes data = randomBytes(5000, 4);
  const Bytes good = zlibCompress(data);
  Bytes bad_check = good;
  // The last 4 bytes are the checksum of the data, so this flip leaves the deflate data intact and
  // the damage shows only at the very end.
  bad_check.back() ^= 1;
  Bytes trailing = good;
  trailing.push_back(0xAB);
  // Raw deflate data, without the zlib container.
  Bytes raw(good.begin() + 2, good.end() - 4);
  // The logged message is "null" where zlib has no complaint of its own. With a limit of 4999 the
  // count reaches 5000 and ends the loop; cutting 6 bytes takes the 4-byte checksum and the last 2
  // bytes of deflate data, so the input runs out.
  const struct {
    Bytes input;
    std::size_t limit;
    Result<std::size_t> expected;  // the inflated length
    std::vector<std::string> lines;
    const char* why;
  } cases[] = {
      {good, 5000, 5000u, {}, "exactly the limit, with the stream's end"},
      {trailing, 5000, 5000u, {}, "bytes after the end are left alone"},
      {good, 4999, fail(Error::DecompressionFailed), {"warning(kitty_gfx): failed to read decompressed data: null"},
       "one byte past the limit"},
      {zlibCompress(Bytes(4 << 20)), 1 << 20, fail(Error::DecompressionFailed),
       {"warning(kitty_gfx): failed to read decompressed data: null"}, "a bomb stops at the limit"},
      {Bytes(good.begin(), good.end() - 6), 1 << 20, fail(Error::DecompressionFailed),
       {"warning(kitty_gfx): failed to read decompressed data: null"}, "cut short"},
      {{}, 1 << 20, fail(Error::DecompressionFailed),
       {"warning(kitty_gfx): failed to read decompressed data: null"}, "nothing"},
      {bad_check, 1 << 20, fail(Error::DecompressionFailed),
       {"warning(kitty_gfx): failed to read decompressed data: incorrect data check"}, "damaged checksum"},
      {raw, 1 << 20, fail(Error::DecompressionFailed),
       {"warning(kitty_gfx): failed to read decompressed data: incorrect header check"}, "no zlib header"},
  };
  for (const auto& c : cases) {
    nimbrel::testing::LogCapture log;
    nimbrel::testing::CountingAllocator counting;
    {
      // Confined to the inner scope so that its block is back with `counting` before the live
      // bytes are compared with 0.
      const Result<ByteBuffer> inflated = inflate(counting, c.input, c.limit);
      EXPECT_EQ(inflated ? Result<std::size_t>(inflated->size()) : fail(inflated.error()), c.expected) << c.why;
      if (inflated) {
        EXPECT_TRUE(std::equal(data.begin(), data.end(), inflated->bytes().begin())) << c.why;
      }
    }
    EXPECT_EQ(log.lines(), c.lines) << c.why;
    EXPECT_EQ(counting.live_bytes, 0u) << c.why;
  }
}

// The output is one block of exactly its size, or, of a size known
// beforehand, one block of that size; a bomb of unknown size takes none.
TEST(Inflate, TheOutputTakesOneBlockOfTheSizeItMayHave) {
  const Bytes data = randomBytes(300'000, 16);
  const Bytes compressed = zlibCompress(data);
  // 8 MiB of zeros against a limit of 3 MiB: the counting pass fails before any output block is
  // asked for.
  const Bytes bomb = zlibCompress(Bytes(8 << 20));
  const std::size_t limit = 3 << 20;
  const struct {
    std::function<Result<ByteBuffer>(Allocator&)> run;
    Result<std::size_t> expected;  // the inflated length
    std::size_t block;             // the one block allocated, or 0 for none
    const char* why;
  } cases[] = {
      {[&](Allocator& a) { return inflate(a, compressed, limit); }, 300'000u, 300'000, "unknown size"},
      {[&](Allocator& a) { return inflate(a, bomb, limit); }, fail(Error::DecompressionFailed), 0,
       "a bomb of unknown size"},
      {[&](Allocator& a) { return inflateExpected(a, compressed, 300'000); }, 300'000u, 300'000, "as expected"},
      {[&](Allocator& a) { return inflateExpected(a, compressed, 400'000); }, 300'000u, 400'000,
       "shorter than expected"},
      {[&](Allocator& a) { return inflateExpected(a, compressed, 299'999); }, fail(Error::DecompressionFailed),
       299'999, "one byte longer than expected"},
      {[&](Allocator& a) { return inflateExpected(a, bomb, 4096); }, fail(Error::DecompressionFailed), 4096,
       "a bomb of a size known beforehand"},
  };
  for (const auto& c : cases) {
    // Declared before `inflated`, so it outlives the buffer that returns its block to it. zlib's
    // own state comes from zlib's default allocator and is not counted here.
    nimbrel::testing::CountingAllocator counting;
    nimbrel::testing::LogCapture log;
    const Result<ByteBuffer> inflated = c.run(counting);
    EXPECT_EQ(inflated ? Result<std::size_t>(inflated->size()) : fail(inflated.error()), c.expected) << c.why;
    if (inflated) {
      EXPECT_TRUE(std::equal(inflated->bytes().begin(), inflated->bytes().end(), data.begin())) << c.why;
    }
    EXPECT_EQ(counting.allocations, c.block == 0 ? 0u : 1u) << c.why;
    // One allocation whose peak equals the block rules out growing by steps. For 400'000 expected,
    // the block keeps that size though only 300'000 bytes are filled.
    EXPECT_EQ(counting.peak_bytes, c.block) << c.why;
  }
}

TEST(Inflate, OutOfMemoryIsReported) {
  nimbrel::testing::FailingAllocator failing(1, true);
  nimbrel::testing::LogCapture log;
  const Bytes compressed = zlibCompress(randomBytes(100'000, 4));
  // The counting pass takes nothing from `failing` and 100'000 bytes are within the limit, so the
  // refusal comes from reserving the output block.
  EXPECT_EQ(inflate(failing, compressed, 1 << 20).error(), Error::OutOfMemory);
  EXPECT_EQ(inflateExpected(failing, compressed, 100'000).error(), Error::OutOfMemory);
  EXPECT_EQ(failing.live_bytes, 0u);
  EXPECT_THAT(log.lines(), IsEmpty());
}

}  // namespace
}  // namespace nimbrel::terminal::kitty::graphics
