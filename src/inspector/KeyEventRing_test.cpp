/*
 * Checks the ring's growth, order and memory by filling it with numbered records and comparing
 * their texts and the allocator's live bytes. The records take their memory from the same
 * allocator as the ring, so one byte count covers the slots and what the records own. The rings
 * that must leave nothing behind live in an inner scope, which ends before the final count is
 * read.
 */
#include "inspector/KeyEventRing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::inspector {
namespace {

using input::Binding::Action;
using input::Binding::ActionTag;
using termio::KeyEventRecord;

// A record owning all three of its parts: the text, one action and the
// bytes written, the texts of records 1 to 899 all of one length.
KeyEventRecord recordNumbered(Allocator& allocator, int number) {
  // Adding 100 keeps the texts at three digits, so that one record replacing another leaves the
  // live byte count unchanged.
  const std::string text = std::to_string(100 + number);
  input::KeyEvent event{};
  event.text = text;
  KeyEventRecord record = *KeyEventRecord::create(allocator, event);
  EXPECT_TRUE(record.setActions(std::vector{Action::make<ActionTag::new_tab>()}));
  record.pty_bytes = *AllocatedText::copy(allocator, text);
  return record;
}

// Reads through operator[], so the texts come oldest first wherever the ring starts in its
// storage.
std::vector<std::string> textsOf(const KeyEventRing& ring) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < ring.size(); ++i) texts.emplace_back(ring[i].event().text);
  return texts;
}

TEST(KeyEventRing, DoublesUpToFiftyThenTheNewestFreesTheOldest) {
  nimbrel::testing::CountingAllocator allocator;
  {
    KeyEventRing ring = *KeyEventRing::create(allocator);
    std::vector<std::size_t> capacities;
    std::size_t live_at_fifty = 0;
    for (int number = 1; number <= 120; ++number) {
      ASSERT_TRUE(ring.append(recordNumbered(allocator, number)));
      // Notes a capacity only when it differs from the last one noted, which leaves the sequence
      // of growth steps.
      if (capacities.empty() || capacities.back() != ring.capacity()) capacities.push_back(ring.capacity());
      ASSERT_EQ(ring.size(), std::min(number, 50));
      // Up to 50 records the oldest stays number 1, text "101"; after that it is number - 49, so
      // at 120 it is record 71, text "171".
      ASSERT_EQ(ring[0].event().text, std::to_string(100 + (number <= 50 ? 1 : number - 49))) << "oldest first";
      ASSERT_EQ(ring[ring.size() - 1].event().text, std::to_string(100 + number));
      if (number == 50) live_at_fifty = allocator.live_bytes;
      if (number == 51) {
        // The 51st record takes the room of the first, whose memory went.
        EXPECT_EQ(allocator.live_bytes, live_at_fifty);
        EXPECT_EQ(ring[0].event().text, "102");
      }
    }
    EXPECT_EQ(capacities, (std::vector<std::size_t>{2, 4, 8, 16, 32, 50}));
    // Record 120 is the newest, at index 49; its action and bytes came through the moves into the
    // ring intact.
    EXPECT_EQ(ring[49].actions().size(), 1u);
    EXPECT_EQ(ring[49].pty_bytes->view(), "220");
  }
  EXPECT_EQ(allocator.live_bytes, 0u) << "freed and remaining records leave nothing behind";
}

TEST(KeyEventRing, ARecordThatFindsNoRoomIsFreed) {
  nimbrel::testing::SwitchedAllocator allocator;
  {
    KeyEventRing ring = *KeyEventRing::create(allocator);
    ASSERT_TRUE(ring.append(recordNumbered(allocator, 1)));
    ASSERT_TRUE(ring.append(recordNumbered(allocator, 2)));
    // Counted before the third record exists, so finding the same count after the failed append
    // shows that all the record owned is gone.
    const std::size_t live = allocator.live_bytes;
    KeyEventRecord third = recordNumbered(allocator, 3);
    // Switched on only once the third record is built: the allocation that fails is then the
    // ring's own, for growing from 2 slots to 4.
    allocator.failing = true;
    const Result<void> appended = ring.append(std::move(third));
    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.error(), Error::OutOfMemory);
    EXPECT_EQ(allocator.live_bytes, live);
    EXPECT_EQ(textsOf(ring), (std::vector<std::string>{"101", "102"}));
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

TEST(KeyEventRing, ClearFreesTheRecordsAndKeepsTheRoom) {
  nimbrel::testing::CountingAllocator allocator;
  KeyEventRing ring = *KeyEventRing::create(allocator);
  // This count already includes the storage of the 2 initial slots, which the check after clear
  // takes off again before adding that of the 50.
  const std::size_t empty_ring = allocator.live_bytes;
  // Wrapped around at the largest room, so the oldest is not in the first slot.
  for (int number = 1; number <= 60; ++number) ASSERT_TRUE(ring.append(recordNumbered(allocator, number)));
  const std::size_t storage = ring.capacity() * sizeof(KeyEventRecord);
  ring.clear();
  EXPECT_EQ(ring.size(), 0u);
  EXPECT_EQ(ring.capacity(), KeyEventRing::max_capacity);
  EXPECT_EQ(allocator.live_bytes, empty_ring - KeyEventRing::initial_capacity * sizeof(KeyEventRecord) + storage)
      << "only the room is left";
  // Appending after clear shows that the kept room is usable and that the order starts afresh,
  // though the oldest record was at slot 10 before.
  ASSERT_TRUE(ring.append(recordNumbered(allocator, 61)));
  ASSERT_TRUE(ring.append(recordNumbered(allocator, 62)));
  EXPECT_EQ(textsOf(ring), (std::vector<std::string>{"161", "162"}));
}

}  // namespace
}  // namespace nimbrel::inspector
