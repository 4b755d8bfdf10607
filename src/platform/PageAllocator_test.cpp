/*
 * Checks the page allocator directly, through block alignment, resizing in place and refused
 * requests, and then indirectly, as the memory behind a growing TextBuffer.
 */
#include "platform/PageAllocator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "base/TextBuffer.h"

namespace nimbrel::platform {
namespace {

const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));

TEST(PageAllocator, BlocksAreWholePagesThatResizeInPlace) {
  Allocator& allocator = pageAllocator();
  auto* const block = static_cast<char*>(allocator.allocate(10, 8));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::uintptr_t(block) % page, 0u);
  block[page - 1] = 'x';  // the rest of the page is the block's too
  EXPECT_TRUE(allocator.resize(block, 10, page, 8)) << "within its page";
  // Growing in place depends on whether the addresses after the block are free, so a refusal is
  // accepted. Either way the block is one page long afterwards.
  if (allocator.resize(block, page, 3 * page, 8)) {
    block[3 * page - 1] = 'y';
    EXPECT_TRUE(allocator.resize(block, 3 * page, page, 8)) << "shrinking gives pages back";
  }
  EXPECT_EQ(block[page - 1], 'x');
  // The size passed is the block's latest one, not the 10 bytes first asked for.
  allocator.free(block, page, 8);
  EXPECT_EQ(allocator.allocate(10, 2 * page), nullptr) << "no alignment beyond a page";
  EXPECT_EQ(allocator.allocate(0, 1), nullptr);
}

TEST(PageAllocator, AGrowingTextKeepsWhatItHolds) {
  TextBuffer text(pageAllocator());
  std::string expected;
  // The lines add up to 48,890 bytes, twelve pages of 4096, so the text has to outgrow its first
  // page.
  for (int i = 0; i < 5000; ++i) {
    const std::string line = "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(text.write(line));
    expected += line;
  }
  EXPECT_EQ(text.text(), expected);
}

}  // namespace
}  // namespace nimbrel::platform
