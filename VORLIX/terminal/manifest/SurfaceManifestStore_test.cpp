/*
 * Drives the store through its public calls, with the event log recorded and a queue whose wall
 * clock the tests move by hand. Most checks combine three views of one call: the snapshot it left,
 * the number of publications, and the records it made. Reading the recorded events also empties
 * them, so each comparison covers only what happened since the previous read, and a bare read
 * discards the records of the setup.
 */
#include "terminal/manifest/SurfaceManifestStore.h"

#include <cmath>
#include <ranges>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "terminal/manifest/SurfaceAttentionActions.h"
#include "terminal/testing/RecordedEventLog.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using Entries = std::vector<SurfaceManifestStore::Entry>;
constexpr SurfaceManifestSource explicit_ = SurfaceManifestSource::explicit_;
constexpr SurfaceManifestSource derived = SurfaceManifestSource::derived;

AgentJSONValue text(std::string value) { return AgentJSONValue::string(std::move(value)); }

// The recording log is a base class, so it is built before the store and destroyed after it; the
// queue the tests move comes from there too.
class SurfaceManifestStoreTest : public ::testing::Test, protected testing::RecordedEventLog {
 protected:
  // The pane's manifest made up front, and the snapshots it publishes counted.
  void follow(const UUID& id) {
    // Asking for the manifest creates it, so a test that expects none must not follow the pane
    // first. The connections are the last member and so are destroyed first, before the counter
    // and the store.
    connections.push_back(store.manifest(id)->snapshot.changed.connect([this](const SurfaceManifestSnapshot&) {
      ++publications;
    }));
  }

  // The expected record has no tab because the test pane belongs to no window.
  TerminalEventRecord changed(const std::string& key, AgentJSONValue value, SurfaceManifestSource source) const {
    return {"metadata.changed",
            {.tab = std::nullopt, .surface = pane},
            TerminalEventLog::Payload{{"key", text(key)},
                                      {"value", std::move(value)},
                                      {"source", text(std::string(rawValue(source)))}}};
  }

  SurfaceManifestStore store;
  UUID pane;
  int publications = 0;
  std::vector<Connection> connections;
};

TEST_F(SurfaceManifestStoreTest, RefusedWritesStoreNothingAndMakeNoManifest) {
  // In the two refused explicit batches a valid title comes first, which shows that an entry
  // already accepted is not stored when a later one fails. The derived batch fails on its first
  // entry.
  const struct {
    Entries entries;
    SurfaceManifestSource source;
    std::optional<SurfaceManifestError> error;
  } cases[] = {
      {{}, explicit_, std::nullopt},
      {{{"title", text("t")}, {"pwd", text("/tmp")}},
       explicit_,
       SurfaceManifestError{"derived_key_not_writable",
                            "`pwd` is derived by VORLIX from the pane itself and can't be written from outside"}},
      {{{"title", text("t")}, {"progress", text("half")}},
       explicit_,
       SurfaceManifestError{"reserved_key_invalid_type", "`progress` must be a number 0…1"}},
      {{{"role", text("a b")}, {"activity", text("idle")}}, derived, SurfaceManifestError{
           "reserved_key_invalid_type",
           "`role` must be a short identifier — letters, digits, `-`, `_`, `.`, `/`, `:` (got \"a b\")"}},
  };
  for (const auto& c : cases) {
    const auto written = store.write(pane, c.entries, c.source, true);
    // Success is mapped to no error, so accepted and refused cases share one comparison.
    EXPECT_EQ(written ? std::nullopt : std::optional(written.error()), c.error);
    EXPECT_EQ(store.existingManifest(pane), nullptr);
    EXPECT_EQ(store.snapshot(pane), std::nullopt);
  }
  EXPECT_TRUE(events().empty());
}

TEST_F(SurfaceManifestStoreTest, AnAcceptedWriteStoresEveryEntryWithOneTimeAndPublishesOnce) {
  follow(pane);
  // A fixed instant lets both write times be compared with an exact value.
  queue.setWallNow(std::chrono::system_clock::time_point(1'800'000'000s));
  // The input needs normalising: the title loses its surrounding space and line break, and 40 is
  // taken as a percentage and becomes 0.4.
  ASSERT_TRUE(store.write(pane, {{"title", text(" Build\n")}, {"progress", AgentJSONValue::number(40)}}, explicit_, true));
  const SurfaceManifestSnapshot snapshot = *store.snapshot(pane);
  EXPECT_EQ(snapshot.values.at("title"), text("Build"));
  EXPECT_EQ(snapshot.values.at("progress"), AgentJSONValue::number(0.4));
  EXPECT_EQ(snapshot.sources.at("title"), explicit_);
  EXPECT_EQ(snapshot.writtenAt.at("title"), Date::fromSecondsSince1970(1'800'000'000));
  EXPECT_EQ(snapshot.writtenAt.at("progress"), Date::fromSecondsSince1970(1'800'000'000));
  EXPECT_EQ(publications, 1);
  // "progress" is never recorded.
  EXPECT_EQ(events(), (std::vector{changed("title", text("Build"), explicit_)}));
}

TEST_F(SurfaceManifestStoreTest, AnEqualValueRefreshesItsTimeButIsRecordedOnce) {
  follow(pane);
  ASSERT_TRUE(store.write(pane, {{"status", text("ok")}}, explicit_, true));
  // Without this step the second write would carry the same time, leave an equal snapshot and
  // publish nothing.
  queue.advance(5s);
  ASSERT_TRUE(store.write(pane, {{"status", text("ok")}}, explicit_, true));
  EXPECT_EQ(publications, 2);
  EXPECT_EQ(store.snapshot(pane)->writtenAt.at("status"), Date::fromTimePoint(queue.wallNow()));
  EXPECT_EQ(events(), (std::vector{changed("status", text("ok"), explicit_)}));

  // Two writes of one key in a batch: the second is compared with the first.
  ASSERT_TRUE(store.write(pane, {{"k", text("a")}, {"k", text("ok")}, {"k", text("ok")}}, explicit_, true));
  // Of three entries, a is new, the first ok differs from a, and the second ok equals the one
  // before it, which leaves two records.
  EXPECT_EQ(events(), (std::vector{changed("k", text("a"), explicit_), changed("k", text("ok"), explicit_)}));
  EXPECT_EQ(store.snapshot(pane)->values.at("k"), text("ok"));

  // The value is stored all the same; only the recording is switched off.
  ASSERT_TRUE(store.write(pane, {{"quiet", text("q")}}, explicit_, false));
  EXPECT_TRUE(events().empty());
}

TEST_F(SurfaceManifestStoreTest, ADerivedValueNeverReplacesAnExplicitOne) {
  follow(pane);
  ASSERT_TRUE(store.write(pane, {{"agent", text("codex")}}, explicit_, true));
  // A write whose entries are all skipped still succeeds, but it leaves the snapshot equal and so
  // publishes nothing.
  ASSERT_TRUE(store.write(pane, {{"agent", text("claude")}}, derived, false));
  EXPECT_EQ(publications, 1);
  EXPECT_EQ(store.snapshot(pane)->values.at("agent"), text("codex"));
  // Only the skipped entry is left out.
  ASSERT_TRUE(store.write(pane, {{"agent", text("claude")}, {"pwd", text("/srv")}}, derived, false));
  EXPECT_EQ(publications, 2);
  EXPECT_EQ(store.snapshot(pane)->values.at("agent"), text("codex"));
  EXPECT_EQ(store.snapshot(pane)->sources.at("pwd"), derived);
}

TEST_F(SurfaceManifestStoreTest, TheMergedValuesAreCappedAt65536BytesOfCompactJson) {
  // {"k":"…"} is eight bytes around the text; a slash is written as it is.
  const auto filler = [](std::size_t bytes) { return text("/" + std::string(bytes - 8 - 1, 'x')); };
  // For 65,537 bytes the filler makes 65,528 letters and one slash, and the eight bytes around the
  // text bring it to one over the cap.
  const auto refused = store.write(pane, {{"k", filler(65537)}}, explicit_, true);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), SurfaceManifestError::payloadTooLarge(65537));
  EXPECT_EQ(refused.error().message, "manifest would be 65537 bytes; the cap is 65536");
  // Unlike a refusal in validation, one for size comes after the manifest was made, so the pane is
  // left with an empty one.
  ASSERT_NE(store.existingManifest(pane), nullptr);
  EXPECT_EQ(*store.snapshot(pane), SurfaceManifestSnapshot{pane});

  ASSERT_TRUE(store.write(pane, {{"k", filler(65536)}}, explicit_, true));
  // A key replaced is measured with its new value, not beside the old.
  EXPECT_TRUE(store.write(pane, {{"k", filler(65536)}}, explicit_, true));
  // The pane already sits exactly at the cap, so there is no room for another key.
  EXPECT_FALSE(store.write(pane, {{"more", text("")}}, explicit_, true));
  EXPECT_EQ(SurfaceManifestStore::payloadSize({{"n", AgentJSONValue::number(INFINITY)}}), std::nullopt);
  // The opaque text is measured without its inner space: {"o":[1,2]} is 11 bytes.
  EXPECT_EQ(SurfaceManifestStore::payloadSize({{"o", AgentJSONValue::opaque("[1, 2]")}}), std::size_t(11));
}

TEST_F(SurfaceManifestStoreTest, ClearingEverythingFromOutsideKeepsTheDerivedKeys) {
  ASSERT_TRUE(store.write(pane, {{"activity", text("idle")}, {"branch", text("main")}, {"pwd", text("/")}}, derived, false));
  ASSERT_TRUE(store.write(pane, {{"title", text("t")}, {"progress", AgentJSONValue::number(0.5)}}, explicit_, true));
  // Throws away the title's record from the setup, so that the later comparison sees only the
  // removals.
  events();
  // Following begins after the writes, so the counter covers the clearing alone.
  follow(pane);
  store.clear(pane, std::nullopt, explicit_);
  EXPECT_EQ(publications, 1);
  const SurfaceManifestSnapshot snapshot = *store.snapshot(pane);
  EXPECT_EQ(std::vector<std::string>({"activity", "branch", "pwd"}),
            std::vector<std::string>(std::views::keys(snapshot.values).begin(), std::views::keys(snapshot.values).end()));
  // Sources and times must shrink together with the values, or a removed key would leave traces
  // behind.
  EXPECT_EQ(snapshot.sources.size(), 3u);
  EXPECT_EQ(snapshot.writtenAt.size(), 3u);
  // Removals are recorded in the map's key order, so progress precedes title. Progress is left out
  // of the log when written, yet its removal is recorded.
  EXPECT_EQ(events(), (std::vector{changed("progress", AgentJSONValue::null(), explicit_),
                                   changed("title", AgentJSONValue::null(), explicit_)}));

  // Nothing left to clear from outside: no publication, no record.
  store.clear(pane, std::nullopt, explicit_);
  store.clear(pane, "absent", explicit_);
  store.clear(UUID(), std::nullopt, explicit_);
  EXPECT_EQ(publications, 1);
  EXPECT_TRUE(events().empty());
  // Clearing a pane that has no manifest does not create one.
  EXPECT_EQ(store.manifests().size(), 1u);

  // A key named is cleared whatever its source; the next derived write
  // sets it again.
  store.clear(pane, "pwd", explicit_);
  EXPECT_FALSE(store.snapshot(pane)->values.contains("pwd"));
  EXPECT_EQ(events(), (std::vector{changed("pwd", AgentJSONValue::null(), explicit_)}));
  ASSERT_TRUE(store.write(pane, {{"pwd", text("/home")}}, derived, false));
  EXPECT_EQ(store.snapshot(pane)->values.at("pwd"), text("/home"));

  // A derived clear of everything spares nothing, so activity, branch and the restored pwd go,
  // giving three records.
  store.clear(pane, std::nullopt, derived);
  EXPECT_TRUE(store.snapshot(pane)->values.empty());
  EXPECT_EQ(events().size(), 3u);
}

TEST_F(SurfaceManifestStoreTest, ForgettingAPaneDropsItsManifestAndNoticeTime) {
  ASSERT_TRUE(store.write(pane, {{"title", text("t")}}, explicit_, true));
  follow(pane);
  SurfaceAttentionActions::shared().lastNoticeAt[pane] = Date::now();
  // This extra owner keeps the manifest readable after the store lets go of it, so its unchanged
  // title can be checked below.
  const std::shared_ptr<SurfaceManifest> kept = store.existingManifest(pane);
  store.forget(pane);
  EXPECT_EQ(store.existingManifest(pane), nullptr);
  EXPECT_FALSE(SurfaceAttentionActions::shared().lastNoticeAt.contains(pane));
  // The follower was connected throughout, so a zero here shows that forgetting publishes nothing.
  EXPECT_EQ(publications, 0);
  EXPECT_EQ(kept->snapshot.get().values.at("title"), text("t"));
  events();
  // A second call finds no manifest and returns early.
  store.forget(pane);
  EXPECT_TRUE(events().empty());
  // Not flagged nor suppressed: no recount.
  EXPECT_EQ(store.attentionRevision.get(), 0);
}

TEST_F(SurfaceManifestStoreTest, APaneInNoWindowIsReferredToWithoutATab) {
  EXPECT_EQ(store.eventRefs(pane), (TerminalEventRefs{.tab = std::nullopt, .surface = pane}));
}

TEST_F(SurfaceManifestStoreTest, NothingIsRecordedWhileTheUserTurnedTheLogOff) {
  defaults.set("surfaceEventLogEnabled", DefaultsValue(false));
  ASSERT_TRUE(store.write(pane, {{"title", text("t")}}, explicit_, true));
  EXPECT_TRUE(events().empty());
  defaults.set("surfaceEventLogEnabled", DefaultsValue(true));
  // The value must differ from the one stored while the log was off, since an equal one would not
  // count as a change and would leave no record.
  ASSERT_TRUE(store.write(pane, {{"title", text("u")}}, explicit_, true));
  EXPECT_EQ(events().size(), 1u);
}

}  // namespace
}  // namespace vorlix
