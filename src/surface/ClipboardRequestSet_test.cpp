/*
 * Checks that the set knows its requests by address alone and frees each one exactly once, whether
 * it is finished, still open when the set goes, or never listed because memory ran out. The
 * allocators' counts of frees and live bytes stand as the proof, so they outlive the sets they
 * serve.
 */
#include "surface/ClipboardRequestSet.h"

#include <gtest/gtest.h>

#include "support/TestAllocators.h"

namespace nimbrel::surface {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using Kind = ClipboardRequest::Kind;

TEST(ClipboardRequestSet, FindsOnlyTheRequestsItHasOpen) {
  CountingAllocator allocator;
  ClipboardRequestSet set(allocator);
  ClipboardRequest* paste = *set.open({.kind = Kind::paste, .clipboard = 0});
  ClipboardRequest* read = *set.open({.kind = Kind::osc_52_read, .clipboard = 2});
  EXPECT_EQ(set.find(paste), paste);
  EXPECT_EQ(set.find(read), read);
  EXPECT_EQ(read->kind, Kind::osc_52_read);
  EXPECT_EQ(read->clipboard, 2);

  // A copy of a state sits elsewhere, as a made-up one does.
  ClipboardRequest forged = *paste;
  EXPECT_EQ(set.find(&forged), nullptr);
  EXPECT_EQ(set.find(nullptr), nullptr);
  set.finish(&forged);
  EXPECT_EQ(set.size(), 2u);

  set.finish(paste);
  EXPECT_EQ(set.find(paste), nullptr);
  EXPECT_EQ(set.find(read), read);
  const std::size_t frees = allocator.frees;
  // The pointer dangles by now, which is fine as long as finish only compares it.
  set.finish(paste);
  EXPECT_EQ(allocator.frees, frees) << "a finished request is not freed again";
}

TEST(ClipboardRequestSet, FreesWhatIsStillOpenWhenItGoes) {
  CountingAllocator allocator;
  {
    ClipboardRequestSet set(allocator);
    for (std::uint8_t clipboard = 0; clipboard < 5; ++clipboard) {
      ASSERT_TRUE(set.open({.kind = Kind::osc_52_write, .clipboard = clipboard}));
    }
    // A sixth request is opened and finished at once, so five of six remain for the destructor.
    set.finish(set.find(*set.open({.kind = Kind::paste, .clipboard = 0})));
    EXPECT_EQ(set.size(), 5u);
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

TEST(ClipboardRequestSet, WithoutMemoryNothingIsOpen) {
  // The state is the first allocation, the list's room the second.
  for (const std::size_t fail_at : {1u, 2u}) {
    // At 1 the state is never made; at 2 it exists when the append fails, and open has to free it
    // again.
    FailingAllocator allocator(fail_at);
    {
      ClipboardRequestSet set(allocator);
      const Result<ClipboardRequest*> opened = set.open({.kind = Kind::paste, .clipboard = 0});
      ASSERT_FALSE(opened) << fail_at;
      EXPECT_EQ(opened.error(), Error::OutOfMemory);
      EXPECT_EQ(set.size(), 0u);
    }
    EXPECT_EQ(allocator.live_bytes, 0u) << fail_at;
  }
}

}  // namespace
}  // namespace nimbrel::surface
