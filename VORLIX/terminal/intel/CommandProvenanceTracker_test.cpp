/*
 * Checks the order, the cap and the expiry of marks on a queue whose clock moves only when told
 * to, then the JSON coding of the provenance.
 */
#include "terminal/intel/CommandProvenanceTracker.h"

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using Source = CommandProvenance;

// The queue is declared before the tracker because marks are stamped from the main queue's clock.
struct CommandProvenanceTrackerTest : ::testing::Test {
  testing::ManualMainQueue queue;
  CommandProvenanceTracker tracker;
  UUID pane;

  std::optional<Source> consumedSource() {
    const std::optional<CommandProvenanceTracker::Tag> tag = tracker.consume(pane);
    return tag ? std::optional(tag->source) : std::nullopt;
  }
};

TEST_F(CommandProvenanceTrackerTest, WithoutAMarkNothingIsTaken) {
  EXPECT_EQ(tracker.consume(pane), std::nullopt);
  tracker.markPending(UUID(), "ls", Source::agent);
  EXPECT_EQ(tracker.consume(pane), std::nullopt) << "another pane's mark";
}

TEST_F(CommandProvenanceTrackerTest, MarksAreTakenOldestFirstAndTheLastLeavesNoEntry) {
  tracker.markPending(pane, "make", Source::agent);
  queue.advance(1s);
  tracker.markPending(pane, std::nullopt, Source::queue);
  const std::optional<CommandProvenanceTracker::Tag> first = tracker.consume(pane);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->source, Source::agent);
  EXPECT_EQ(first->command, "make");
  // The stamp is from the time of marking, one second before the clock's present reading.
  EXPECT_EQ(first->at, queue.wallNow() - 1s);
  EXPECT_EQ(consumedSource(), Source::queue);
  EXPECT_FALSE(tracker.pending().contains(pane));
  EXPECT_EQ(consumedSource(), std::nullopt);
}

// The oldest mark plus 32 more make 33, one over the cap, so "1" becomes the front.
TEST_F(CommandProvenanceTrackerTest, TheThirtyThirdMarkPushesOutTheOldest) {
  tracker.markPending(pane, "oldest", Source::replay);
  for (std::size_t at = 1; at <= CommandProvenanceTracker::capacity; ++at) {
    tracker.markPending(pane, std::to_string(at), Source::schedule);
  }
  EXPECT_EQ(tracker.pending().at(pane).size(), CommandProvenanceTracker::capacity);
  EXPECT_EQ(tracker.consume(pane)->command, "1");
}

// The stale marks are set at 0 s and the other two at 1 s. At 21601 s the first two are 21601 s
// old and dropped, while "exact" is 21600 s old and still used. One second later "fresh" has
// passed the limit as well.
TEST_F(CommandProvenanceTrackerTest, AMarkOfExactlySixHoursIsUsedAndOlderOnesAreAllDropped) {
  tracker.markPending(pane, "stale 1", Source::agent);
  tracker.markPending(pane, "stale 2", Source::agent);
  queue.advance(1s);
  tracker.markPending(pane, "exact", Source::runbook);
  tracker.markPending(pane, "fresh", Source::restore);
  queue.advance(21600s);
  EXPECT_EQ(tracker.consume(pane)->command, "exact");
  EXPECT_EQ(tracker.pending().at(pane).size(), 1u) << "both stale marks went with it";
  queue.advance(1s);
  EXPECT_EQ(tracker.consume(pane), std::nullopt) << "21601 s is stale";
  EXPECT_FALSE(tracker.pending().contains(pane));
}

TEST(CommandProvenance, CodesItsSevenTextsAndNoOther) {
  for (std::size_t at = 0; at < RawValues<CommandProvenance>::texts.size(); ++at) {
    // The cast relies on the enum's values standing in the same order as the texts.
    const auto provenance = static_cast<CommandProvenance>(at);
    const nlohmann::json coded = provenance;
    EXPECT_EQ(coded.get<CommandProvenance>(), provenance) << coded;
  }
  EXPECT_EQ(nlohmann::json("agent").get<CommandProvenance>(), CommandProvenance::agent);
  for (const nlohmann::json& bad : {nlohmann::json("Agent"), nlohmann::json(""), nlohmann::json(1)}) {
    EXPECT_THROW(bad.get<CommandProvenance>(), nlohmann::json::exception) << bad;
  }
  EXPECT_EQ(fromRawValue<CommandProvenance>("Agent"), std::nullopt);
}

}  // namespace
}  // namespace vorlix
