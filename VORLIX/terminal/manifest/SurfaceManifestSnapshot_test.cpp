/*
 * Checks what a snapshot reports at chosen moments and the JSON it produces. Values are written at
 * one fixed time and read at an offset from it, so no test depends on the real clock. Most
 * snapshots come from one helper, and a test then changes the fields it is about. Staleness is
 * probed at 300 and 301 seconds, on either side of the limit.
 */
#include "terminal/manifest/SurfaceManifestSnapshot.h"

#include <limits>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

using Json = nlohmann::json;

// A whole number of seconds, so adding 300 is exact in a double and the test at the limit is
// reliable.
const Date written = Date::fromSecondsSince1970(1'800'000'000);

Date after(double seconds) { return Date::fromSecondsSince1970(written.secondsSince1970() + seconds); }

// Builds a snapshot whose values are all explicit and written at the same moment. Should a key be
// listed twice, the first value is kept, since emplace doesn't overwrite.
SurfaceManifestSnapshot with(std::initializer_list<std::pair<const char*, AgentJSONValue>> values) {
  SurfaceManifestSnapshot snapshot{UUID()};
  for (const auto& [key, value] : values) {
    snapshot.values.emplace(key, value);
    snapshot.sources.emplace(key, SurfaceManifestSource::explicit_);
    snapshot.writtenAt.emplace(key, written);
  }
  return snapshot;
}

// At 300 seconds the status is shown and marked as not derived; at 301 it gives way to the
// activity, marked as derived, though the activity was written at the same moment.
TEST(SurfaceManifestSnapshot, StatusAndProgressGoStaleAfterThreeHundredSeconds) {
  SurfaceManifestSnapshot snapshot = with({{"status", AgentJSONValue::string("building")},
                                           {"progress", AgentJSONValue::number(0.5)},
                                           {"activity", AgentJSONValue::string("working")}});
  snapshot.sources["activity"] = SurfaceManifestSource::derived;
  EXPECT_EQ(snapshot.status(after(300)), "building");
  EXPECT_EQ(snapshot.progress(after(300)), 0.5);
  EXPECT_EQ(snapshot.displayStatus(after(300)), std::pair(std::string("building"), false));
  EXPECT_EQ(snapshot.status(after(301)), std::nullopt);
  EXPECT_EQ(snapshot.progress(after(301)), std::nullopt);
  EXPECT_EQ(snapshot.displayStatus(after(301)), std::pair(std::string("working"), true));
  // The values themselves stay.
  EXPECT_EQ(snapshot.stringValue("status"), "building");

  // An empty activity is no substitute, unlike an empty status, so nothing is shown.
  snapshot.values["activity"] = AgentJSONValue::string("");
  EXPECT_EQ(snapshot.displayStatus(after(301)), std::nullopt);
  // Any comparison with a NaN age is false, so the value counts as stale instead of fresh forever.
  EXPECT_EQ(snapshot.status(Date::fromSecondsSince1970(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
  // Without a write time the status stays fresh, even about 30 years later.
  snapshot.writtenAt.erase("status");
  EXPECT_EQ(snapshot.status(after(1e9)), "building");
}

// The fresh empty status hides "idle", so a pane can blank its pill on purpose.
TEST(SurfaceManifestSnapshot, AnEmptyStatusIsStillShown) {
  const SurfaceManifestSnapshot snapshot =
      with({{"status", AgentJSONValue::string("")}, {"activity", AgentJSONValue::string("idle")}});
  EXPECT_EQ(snapshot.displayStatus(after(0)), std::pair(std::string(), false));
}

// Read at 301 seconds, when status and progress are both stale: the status still counts by its
// presence, the progress doesn't. A numeric model counts, but a numeric description doesn't.
// Title, branch and pwd alone are not content.
TEST(SurfaceManifestSnapshot, ContentIsAnythingTheSidebarShows) {
  const struct {
    SurfaceManifestSnapshot snapshot;
    bool hasContent;
  } cases[] = {
      {with({}), false},
      {with({{"status", AgentJSONValue::string("old")}}), true},
      {with({{"title", AgentJSONValue::string("t")}, {"progress", AgentJSONValue::number(0.5)}}), false},
      {with({{"model", AgentJSONValue::number(4)}}), true},
      {with({{"description", AgentJSONValue::string("d")}}), true},
      {with({{"description", AgentJSONValue::number(1)}}), false},
      {with({{"branch", AgentJSONValue::string("main")}, {"pwd", AgentJSONValue::string("/")}}), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.snapshot.hasContent(after(301)), c.hasContent) << c.snapshot.jsonObject(false);
  // The same progress does count at 300 seconds, while it is fresh.
  EXPECT_TRUE(with({{"progress", AgentJSONValue::number(0.5)}}).hasContent(after(300)));

  SurfaceManifestSnapshot flagged = with({});
  // Being suppressed is not content in itself; the reason of a flag is.
  flagged.attention.suppressed = true;
  EXPECT_FALSE(flagged.hasContent(after(0)));
  flagged.attention.flagReason = "needs review";
  EXPECT_TRUE(flagged.hasContent(after(0)));
}

// Covers each kind of value. Opaque text is put in as the JSON it spells, and text that doesn't
// parse becomes null instead of spoiling the whole object. The identifier is given in lower case
// and written in upper case.
TEST(SurfaceManifestSnapshot, ItsJsonObjectIsWhatToolsRead) {
  SurfaceManifestSnapshot snapshot = with({{"title", AgentJSONValue::string("build")},
                                           {"list", AgentJSONValue::opaque(R"([1,{"a":"b/c"}])")},
                                           {"broken", AgentJSONValue::opaque("[1,")},
                                           {"n", AgentJSONValue::number(2.5)},
                                           {"yes", AgentJSONValue::boolean(true)},
                                           {"none", AgentJSONValue::null()}});
  snapshot.sources["n"] = SurfaceManifestSource::derived;
  snapshot.surfaceId = *UUID::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
  const Json metadata = Json::parse(R"({"title":"build","list":[1,{"a":"b/c"}],"broken":null,"n":2.5,"yes":true,
                                        "none":null})");
  EXPECT_EQ(snapshot.jsonObject(false),
            (Json{{"surface_id", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}, {"metadata", metadata}}));
  // Only "n" was marked as derived above; the sources appear only when asked for.
  EXPECT_EQ(snapshot.jsonObject(true)["metadata_sources"],
            Json::parse(R"({"title":"explicit","list":"explicit","broken":"explicit","n":"derived",
                            "yes":"explicit","none":"explicit"})"));
}

TEST(SurfaceManifestSnapshot, TheFlagCarriesOnlyWhatIsKnown) {
  SurfaceManifestSnapshot snapshot = with({});
  EXPECT_FALSE(snapshot.jsonObject(true).contains("flag"));
  EXPECT_FALSE(snapshot.jsonObject(true).contains("suppressed"));
  snapshot.attention.flagReason = "done";
  // Comparing the whole object also proves that no empty time or caller is written. "agent" is the
  // default for who raised the flag.
  EXPECT_EQ(snapshot.jsonObject(false)["flag"], (Json{{"reason", "done"}, {"by", "agent"}}));
  const UUID caller;
  // The three quarters of a second are dropped: the expected time has whole seconds only.
  snapshot.attention.flagRaisedAt = Date::fromSecondsSince1970(1'800'000'000.75);
  snapshot.attention.flagCallerSurfaceId = caller;
  snapshot.attention.flagRaisedBy = SurfaceAttentionActor::operator_;
  snapshot.attention.suppressed = true;
  const Json object = snapshot.jsonObject(false);
  EXPECT_EQ(object["flag"], (Json{{"reason", "done"},
                                  {"by", "operator"},
                                  {"raised_at", "2027-01-15T08:00:00Z"},
                                  {"caller_surface_id", caller.string()}}));
  EXPECT_EQ(object["suppressed"], true);
}

TEST(SurfaceManifestSource, ReadsOnlyItsTwoRawValues) {
  EXPECT_EQ(surfaceManifestSource("explicit"), SurfaceManifestSource::explicit_);
  EXPECT_EQ(surfaceManifestSource("derived"), SurfaceManifestSource::derived);
  // A capital letter is enough to be refused.
  EXPECT_EQ(surfaceManifestSource("Derived"), std::nullopt);
}

}  // namespace
}  // namespace vorlix
