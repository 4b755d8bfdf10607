/*
 * Tests the store's attention operations: how a reason is cleaned, what is recorded and noticed,
 * the counts, the order of flags and the signal for stale values. Each case drives the store
 * directly and reads back its snapshots, its published counts, the event records and the notices.
 * Reading the events also takes them, so a second read holds only what came after the first. The
 * queue's clock is set to a fixed time and moves only when a test advances it, which also runs the
 * store's own timer.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/UserCharacters.h"
#include "terminal/manifest/SurfaceAttentionActions.h"
#include "terminal/manifest/SurfaceManifestStore.h"
#include "terminal/testing/RecordedEventLog.h"
#include "terminal/testing/RecordedNotices.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
constexpr SurfaceAttentionActor agent = SurfaceAttentionActor::agent;
constexpr SurfaceAttentionActor operator_ = SurfaceAttentionActor::operator_;

AgentJSONValue text(std::string value) { return AgentJSONValue::string(std::move(value)); }

// The event log with its queue is a base class, so it is ready before the store is built and
// outlasts it.
class SurfaceManifestAttentionTest : public ::testing::Test, protected testing::RecordedEventLog {
 protected:
  SurfaceManifestAttentionTest() {
    // Notice times are kept for the whole process, so each test starts by clearing them.
    SurfaceAttentionActions::shared().lastNoticeAt.clear();
    queue.setWallNow(std::chrono::system_clock::time_point(1'800'000'000s));
  }

  std::vector<std::string> eventTypes() {
    std::vector<std::string> types;
    for (const TerminalEventRecord& record : events()) types.push_back(record.type);
    return types;
  }

  testing::RecordedNotices notices;
  SurfaceManifestStore store;
  UUID pane;
};

TEST_F(SurfaceManifestAttentionTest, AReasonIsMadeOneLineOfAtMost256Characters) {
  // The cut at 256 keeps all 150 of the first letter and 106 of the second, so a wrong end or a
  // wrong length would show.
  const std::string long_reason = std::string(150, 'a') + std::string(150, 'b');
  const struct {
    std::string reason;
    std::optional<std::string> stored;
  } cases[] = {
      {" \n\r\n \t", std::nullopt},
      {"", std::nullopt},
      {"review\nplease", "review please"},
      {"review\r\nplease", "review  please"},
      {"  answer me \n", "answer me"},
      {long_reason, long_reason.substr(0, 256)},
      // Characters, not bytes: 300 two-byte letters keep 256 of them.
      {[] {
         std::string e;
         for (int i = 0; i < 300; ++i) e += "é";
         return e;
       }(),
       [] {
         std::string e;
         for (int i = 0; i < 256; ++i) e += "é";
         return e;
       }()},
  };
  for (const auto& c : cases) {
    // A new pane for each case, so that each raise is a first one and no earlier flag hides a
    // failure.
    const UUID id;
    const auto raised = store.raiseFlag(id, c.reason, agent, std::nullopt);
    if (!c.stored) {
      ASSERT_FALSE(raised);
      EXPECT_EQ(raised.error(), (SurfaceManifestError{"empty_reason", "a flag needs a one-line reason"}));
      // A refused reason must leave neither a manifest nor a record.
      EXPECT_EQ(store.existingManifest(id), nullptr);
      EXPECT_TRUE(events().empty());
      continue;
    }
    ASSERT_TRUE(raised);
    EXPECT_EQ(store.snapshot(id)->attention.flagReason, c.stored);
    // Earlier cases' records were taken by their own reads, so exactly one is left for this case.
    const std::vector<TerminalEventRecord> recorded = events();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].type, "flag.raised");
    EXPECT_EQ(recorded[0].payload->at("reason"), text(*c.stored));
  }
}

TEST_F(SurfaceManifestAttentionTest, AFirstFlagIsNoticedOnceAndEveryRaiseIsRecorded) {
  const UUID caller;
  ASSERT_TRUE(store.raiseFlag(pane, "review", agent, caller));
  const SurfaceAttention attention = store.snapshot(pane)->attention;
  EXPECT_EQ(attention.flagRaisedAt, Date::fromTimePoint(queue.wallNow()));
  EXPECT_EQ(attention.flagCallerSurfaceId, caller);
  EXPECT_EQ(attention.flagRaisedBy, agent);
  EXPECT_EQ(events(), (std::vector<TerminalEventRecord>{
                          {"flag.raised",
                           {.tab = std::nullopt, .surface = pane},
                           TerminalEventLog::Payload{{"reason", text("review")},
                                                     {"by", text("agent")},
                                                     {"caller_surface_id", text(caller.string())}}}}));
  // Well past the throttle's 60 seconds, so only the standing flag can be what keeps the second
  // notice back.
  queue.advance(90s);
  ASSERT_TRUE(store.raiseFlag(pane, "look again", operator_, std::nullopt));
  EXPECT_EQ(store.snapshot(pane)->attention.flagRaisedBy, operator_);
  const std::vector<TerminalEventRecord> again = events();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].payload->at("caller_surface_id"), AgentJSONValue::null());
  // The pane was flagged already: one notice, with the first reason.
  ASSERT_EQ(notices.posted.size(), 1u);
  EXPECT_EQ(notices.posted[0].body, "review");
  // Two raises on one pane: the count stays at 1, while the revision rises with each.
  EXPECT_EQ(store.flaggedCount.get(), 1);
  EXPECT_EQ(store.attentionRevision.get(), 2);
}

TEST_F(SurfaceManifestAttentionTest, LoweringAndSuppressingRecordOnlyChanges) {
  // Lowering on a pane the store has never seen must not make a manifest for it.
  store.clearFlag(pane, agent);
  store.dismissFlag(pane);
  EXPECT_EQ(store.existingManifest(pane), nullptr);
  // The pane now has a manifest but no flag. The title's write is no attention change, so the
  // revision is still 0 after the lowering below.
  ASSERT_TRUE(store.write(pane, {{"title", text("t")}}, SurfaceManifestSource::explicit_, false));
  store.clearFlag(pane, agent);
  EXPECT_EQ(store.attentionRevision.get(), 0);
  EXPECT_TRUE(events().empty());

  store.setSuppressed(pane, true, agent);
  // The repeated call finds the mark already set and adds neither a record nor a revision.
  store.setSuppressed(pane, true, agent);
  ASSERT_TRUE(store.raiseFlag(pane, "needs you", agent, std::nullopt));
  // Suppression keeps no flag back, and both counts hold the pane.
  EXPECT_EQ(store.flaggedCount.get(), 1);
  EXPECT_EQ(store.suppressedCount.get(), 1);
  // Lowering the flag clears its reason and time but leaves the suppression mark standing.
  store.dismissFlag(pane);
  const SurfaceAttention attention = store.snapshot(pane)->attention;
  EXPECT_EQ(attention.flagReason, std::nullopt);
  EXPECT_EQ(attention.flagRaisedAt, std::nullopt);
  EXPECT_TRUE(attention.suppressed);
  store.setSuppressed(pane, false, operator_);
  EXPECT_EQ(eventTypes(), (std::vector<std::string>{"flag.suppressed", "flag.raised", "flag.lowered", "flag.unsuppressed"}));
  EXPECT_EQ(store.flaggedCount.get(), 0);
  EXPECT_EQ(store.suppressedCount.get(), 0);
  // One for each real change: suppressed, raised, lowered and unsuppressed.
  EXPECT_EQ(store.attentionRevision.get(), 4);
}

TEST_F(SurfaceManifestAttentionTest, FlagsAreListedOldestFirstThenByIdText) {
  // The two ids differ in their first digit, so the order of their texts is known: "0" comes
  // before "F".
  const UUID low = *UUID::fromString("00000000-0000-4000-8000-000000000001");
  const UUID high = *UUID::fromString("F0000000-0000-4000-8000-000000000001");
  const UUID untimed;
  const UUID earliest;
  ASSERT_TRUE(store.raiseFlag(earliest, "first", agent, std::nullopt));
  queue.advance(1s);
  // The higher id is flagged first, so listing in the order of the calls would fail the test.
  ASSERT_TRUE(store.raiseFlag(high, "same time", agent, std::nullopt));
  ASSERT_TRUE(store.raiseFlag(low, "same time", agent, std::nullopt));
  // A flag without a time counts as the oldest.
  SurfaceManifestSnapshot timeless{untimed};
  timeless.attention.flagReason = "restored";
  // Raising a flag stamps it with a time, so a flag without one has to be put into the snapshot
  // directly.
  store.manifest(untimed)->snapshot.set(timeless);
  std::vector<UUID> order;
  for (const auto& flagged : store.snapshots()) order.push_back(flagged.surfaceId);
  EXPECT_EQ(order, (std::vector{untimed, earliest, low, high}));
}

TEST_F(SurfaceManifestAttentionTest, AStaleValueIsAnnouncedOnceAtTheNextTick) {
  int signals = 0;
  // Signals and new snapshots are counted apart, to show that going stale sends the one without
  // making the other.
  const Connection counting = store.manifest(pane)->changed.connect([&] { ++signals; });
  int snapshots = 0;
  const Connection publishing = store.manifest(pane)->snapshot.changed.connect([&](const auto&) { ++snapshots; });
  ASSERT_TRUE(store.write(pane, {{"status", text("building")}}, SurfaceManifestSource::explicit_, false));
  // The timer's ticks at 30 s, … 300 s find it fresh; the one at 330 s not.
  queue.advance(300s);
  EXPECT_EQ(signals, 0);
  queue.advance(30s);
  EXPECT_EQ(signals, 1);
  // Twenty more ticks find the same write, already marked as announced. The one snapshot counted
  // so far is that of the write itself.
  queue.advance(600s);
  EXPECT_EQ(signals, 1);
  EXPECT_EQ(snapshots, 1);
  // A new write is announced again, after its own 300 seconds.
  ASSERT_TRUE(store.write(pane, {{"status", text("testing")}}, SurfaceManifestSource::explicit_, false));
  // The tick is called with a time 301 seconds ahead while the clock itself stays put, so the
  // timer plays no part in this signal.
  store.decayTick(Date::fromTimePoint(queue.wallNow() + 301s));
  EXPECT_EQ(signals, 2);

  // A value without a write time never goes stale.
  const UUID untimed;
  SurfaceManifestSnapshot progress{untimed};
  // Set past the store's write, so the value has no write time; even 10,000 seconds later there is
  // nothing to measure its age from.
  progress.values.emplace("progress", AgentJSONValue::number(0.5));
  store.manifest(untimed)->snapshot.set(progress);
  int untimed_signals = 0;
  const Connection watching = store.manifest(untimed)->changed.connect([&] { ++untimed_signals; });
  store.decayTick(Date::fromTimePoint(queue.wallNow() + 10'000s));
  EXPECT_EQ(untimed_signals, 0);
}

TEST_F(SurfaceManifestAttentionTest, ForgettingAFlaggedPaneLowersTheCountWithoutARecord) {
  ASSERT_TRUE(store.raiseFlag(pane, "review", agent, std::nullopt));
  ASSERT_TRUE(store.write(pane, {{"status", text("s")}}, SurfaceManifestSource::explicit_, false));
  // Makes the status stale first, so the pane is forgotten while the store also holds a mark of
  // its announcement.
  store.decayTick(Date::fromTimePoint(queue.wallNow() + 400s));
  // Takes the records made so far, so the check below sees only what forgetting adds.
  events();
  store.forget(pane);
  EXPECT_EQ(store.flaggedCount.get(), 0);
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(store.snapshots().empty());
  // The notice time goes with the pane, although it is kept outside the store.
  EXPECT_FALSE(SurfaceAttentionActions::shared().lastNoticeAt.contains(pane));
}

}  // namespace
}  // namespace vorlix
