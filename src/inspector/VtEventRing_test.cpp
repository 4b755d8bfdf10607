/*
 * Checks the ring's growth, order and memory with allocators that count live bytes or fail at a
 * chosen allocation. Events carry a sequence number, which tells afterwards which of them are left
 * and in what order. Where the final count is compared with zero, an inner scope closes first, so
 * that the ring's destructor has run.
 */
#include "inspector/VtEventRing.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::inspector {
namespace {

VtEventPtr eventNumbered(Allocator& allocator, std::uint64_t seq) {
  VtEventPtr event = *VtEvent::create(allocator);
  event->seq = seq;
  return event;
}

std::vector<std::uint64_t> seqsOf(const VtEventRing& ring) {
  std::vector<std::uint64_t> seqs;
  for (std::size_t i = 0; i < ring.size(); ++i) seqs.push_back(ring[i].seq);
  return seqs;
}

TEST(VtEventRing, DoublesUpToAHundredThenDropsTheOldest) {
  nimbrel::testing::CountingAllocator allocator;
  {
    VtEventRing ring = *VtEventRing::create(allocator, 2);
    std::vector<std::size_t> capacities;
    std::size_t live_at_hundred = 0;
    for (std::uint64_t seq = 1; seq <= 250; ++seq) {
      ASSERT_TRUE(ring.append(eventNumbered(allocator, seq)));
      // At 100 events the storage has its final size. Appending the 101st allocates one event and
      // frees one, so the live bytes must come out equal.
      if (seq == 100) live_at_hundred = allocator.live_bytes;
      if (seq == 101) {
        EXPECT_EQ(allocator.live_bytes, live_at_hundred) << "the oldest event's memory went";
      }
      if (capacities.empty() || capacities.back() != ring.capacity()) capacities.push_back(ring.capacity());
      ASSERT_EQ(ring.size(), std::min<std::size_t>(seq, 100));
      ASSERT_EQ(ring[0].seq, seq <= 100 ? 1 : seq - 99) << "oldest first";
      ASSERT_EQ(ring[ring.size() - 1].seq, seq);
    }
    // Doubling 64 would give 128, which is cut to 100.
    EXPECT_EQ(capacities, (std::vector<std::size_t>{2, 4, 8, 16, 32, 64, 100}));
  }
  EXPECT_EQ(allocator.live_bytes, 0u) << "dropped and remaining events are freed";
}

TEST(VtEventRing, GrowingKeepsTheOrderOfAWrappedRing) {
  nimbrel::testing::CountingAllocator allocator;
  VtEventRing ring = *VtEventRing::create(allocator, 4);
  for (std::uint64_t seq = 1; seq <= 4; ++seq) ASSERT_TRUE(ring.append(eventNumbered(allocator, seq)));
  ring.clear();
  // clear() has put both indexes back to 0, so 5 to 8 fill the four slots and 9 makes the ring
  // double.
  for (std::uint64_t seq = 5; seq <= 11; ++seq) ASSERT_TRUE(ring.append(eventNumbered(allocator, seq)));
  EXPECT_EQ(seqsOf(ring), (std::vector<std::uint64_t>{5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(ring.capacity(), 8u);
}

TEST(VtEventRing, AFullRingThatCannotGrowKeepsItsEventsAndFreesTheNewOne) {
  nimbrel::testing::FailingAllocator allocator(5);  // storage, three events, then the grown storage
  {
    VtEventRing ring = *VtEventRing::create(allocator, 2);
    ASSERT_TRUE(ring.append(eventNumbered(allocator, 1)));
    ASSERT_TRUE(ring.append(eventNumbered(allocator, 2)));
    // Made before append() runs, so that the allocation to fail is the one in grow().
    VtEventPtr third = eventNumbered(allocator, 3);
    EXPECT_EQ(ring.append(std::move(third)), fail(Error::OutOfMemory));
    EXPECT_EQ(seqsOf(ring), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(ring.capacity(), 2u);
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

}  // namespace
}  // namespace nimbrel::inspector
