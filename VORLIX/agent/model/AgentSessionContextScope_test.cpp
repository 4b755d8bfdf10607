/*
 * Pins the stored form of a chat's scope, the order of the projects it covers and the wording of
 * its summary. The coding tests go through the shared ISO 8601 coders, so a bad scope shows up as
 * an Expected without a value and not as an exception. The ordering test uses fixed ids whose
 * first digits make the byte order readable, while the others mostly use default-constructed ids,
 * which they rely on being distinct.
 */
#include "agent/model/AgentSessionContextScope.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/SharedJSONCoders.h"

namespace vorlix {
namespace {

using nlohmann::json;
using Scope = AgentSessionContextScope;
using Mode = Scope::Mode;

Expected<Scope> decoded(std::string_view text) { return sharedISO8601Decoder.decode<Scope>(text); }

TEST(AgentSessionContextScope, StoredForms) {
  Scope onlyMemoryOff;
  onlyMemoryOff.includeMemory = false;
  Scope all;
  all.mode = Mode::allProjects;
  // An entry without a scope is one whose text must fail to decode. Missing keys, null values and
  // unknown keys are accepted; an unknown mode, a wrong type or an unparsable id is not.
  const struct {
    std::string_view text;
    std::optional<Scope> scope;
  } cases[] = {
      {"{}", Scope::defaultScope()},
      {R"({"mode":null,"selectedProjectIds":null,"includePinned":null,"includeProjectContext":null,)"
       R"("includeMemory":null,"includeAddendum":null,"includeNotes":null,"selectedTabIds":null})",
       Scope::defaultScope()},
      {R"({"mode":"all"})", all},
      {R"({"mode":"allProjects"})", std::nullopt},
      {R"({"mode":"Custom"})", std::nullopt},
      {R"({"includeMemory":false,"unknown":1})", onlyMemoryOff},
      {R"({"includeNotes":"no"})", std::nullopt},
      {R"({"selectedTabIds":["nope"]})", std::nullopt},
      {R"({"selectedTabIds":"0F8A1C2E-5B6D-4E7F-8A9B-0C1D2E3F4A5B"})", std::nullopt},
      {"[]", std::nullopt},
  };
  for (const auto& c : cases) {
    const Expected<Scope> scope = decoded(c.text);
    EXPECT_EQ(scope.has_value(), c.scope.has_value()) << c.text;
    // Both sides are tested again because the expectation above does not stop the loop, and
    // reading an empty one would be undefined.
    if (scope && c.scope) {
      EXPECT_EQ(*scope, *c.scope) << c.text;
    }
  }
}

TEST(AgentSessionContextScope, TheDefaultWritesEveryKeyAndReadsBackEqual) {
  const Expected<std::string> encoded = sharedISO8601Encoder.encode(Scope::defaultScope());
  ASSERT_TRUE(encoded.has_value());
  // Compares parsed JSON, not text, so the order in which the keys are written does not matter.
  EXPECT_EQ(json::parse(*encoded), json::parse(R"({"mode":"current","selectedProjectIds":[],"includePinned":true,)"
                                               R"("includeProjectContext":true,"includeMemory":true,)"
                                               R"("includeAddendum":true,"includeNotes":true,"selectedTabIds":[]})"));
  EXPECT_EQ(decoded(*encoded), Scope::defaultScope());
}

TEST(AgentSessionContextScope, EqualityTakesTheIdsAsSetsAndSeesEveryFlag) {
  const UUID a;
  const UUID b;
  Scope first;
  // The two scopes get the same ids in opposite order, which must not affect equality.
  first.selectedProjectIds.insert(a);
  first.selectedProjectIds.insert(b);
  Scope second;
  second.selectedProjectIds.insert(b);
  second.selectedProjectIds.insert(a);
  EXPECT_EQ(first, second);
  second.includeNotes = false;
  EXPECT_NE(first, second);
  // Written sorted by upper-case text, whatever the order of insertion.
  const json written = json::parse(*sharedISO8601Encoder.encode(first));
  // The ids differ from run to run, so the expected order is worked out from their texts instead
  // of being written down.
  std::vector<std::string> texts{a.string(), b.string()};
  std::ranges::sort(texts);
  EXPECT_EQ(written["selectedProjectIds"], json(texts));
  // Read in either case.
  const Expected<Scope> lower = decoded(R"({"selectedTabIds":["0f8a1c2e-5b6d-4e7f-8a9b-0c1d2e3f4a5b"]})");
  ASSERT_TRUE(lower.has_value());
  EXPECT_EQ(*lower->selectedTabIds.begin(), *UUID::fromString("0F8A1C2E-5B6D-4E7F-8A9B-0C1D2E3F4A5B"));
}

// The text must be a valid id, since the result is dereferenced unchecked.
UUID id(std::string_view text) { return *UUID::fromString(text); }

TEST(AgentSessionContextScope, ProjectsInScope) {
  const UUID active = id("50000000-0000-4000-8000-000000000000");
  const UUID low = id("10000000-0000-4000-8000-000000000000");
  const UUID high = id("A0000000-0000-4000-8000-000000000000");
  const UUID deleted = id("30000000-0000-4000-8000-000000000000");
  const UUID other = id("F0000000-0000-4000-8000-000000000000");
  // Deliberately unsorted and without the deleted id, so that list order and byte order give
  // different results. By bytes the ids run low, deleted, active, high, other.
  const std::vector<UUID> projects{high, active, low, other};
  using Ids = std::vector<std::optional<UUID>>;

  Scope scope;
  scope.selectedProjectIds = {high, active, deleted, low};
  // The selection is already filled in, but outside custom mode it has no effect.
  EXPECT_EQ(scope.orderedProjectIds(std::nullopt, projects), Ids{std::nullopt});
  EXPECT_EQ(scope.orderedProjectIds(active, projects), Ids{active});

  scope.mode = Mode::allProjects;
  EXPECT_EQ(scope.orderedProjectIds(active, projects), (Ids{active, high, low, other}));
  // Without an active project the list still starts with an empty entry, and the id called active
  // is then an ordinary project in its place.
  EXPECT_EQ(scope.orderedProjectIds(std::nullopt, projects), (Ids{std::nullopt, high, active, low, other}));

  scope.mode = Mode::custom;
  // From the selection low, deleted, active, high the deleted id is dropped and the active one is
  // already first, which leaves low and high. That low precedes high, against the list's order,
  // shows the set's order at work.
  EXPECT_EQ(scope.orderedProjectIds(active, projects), (Ids{active, low, high}));
  EXPECT_EQ(scope.orderedProjectIds(std::nullopt, projects), (Ids{std::nullopt, low, active, high}));
}

TEST(AgentSessionContextScope, Summaries) {
  const UUID api;
  const UUID web;
  const UUID gone;
  const UUID pane;
  const UUID closed;
  const std::set<UUID> existing{api, web};
  Scope scope;
  EXPECT_EQ(scope.summaryText("api", existing, std::nullopt), "api");
  EXPECT_EQ(scope.summaryText(std::nullopt, existing, std::nullopt), "Current");

  scope.mode = Mode::custom;
  scope.selectedProjectIds = {api, web};
  // Both selected ids exist and count, the active project among them.
  EXPECT_EQ(scope.summaryText("api", existing, std::nullopt), "api +2");
  // The one selected project is not among the existing ones, so the count falls to 0 and the
  // suffix disappears.
  scope.selectedProjectIds = {gone};
  EXPECT_EQ(scope.summaryText("api", existing, std::nullopt), "api");
  EXPECT_EQ(scope.summaryText(std::nullopt, existing, std::nullopt), "Current");
  // Without the existing projects every selected one counts.
  EXPECT_EQ(scope.summaryText("api", std::nullopt, std::nullopt), "api +1");

  scope.selectedTabIds = {pane, closed};
  // Of the two attached panes one is in the list given, so one counts, and the singular is used.
  EXPECT_EQ(scope.summaryText("api", existing, std::set<UUID>{pane}), "api \u00b7 1 tab");
  EXPECT_EQ(scope.summaryText("api", existing, std::set<UUID>{pane, closed}), "api \u00b7 2 tabs");
  // An empty list means that no pane can be attached, so the tab part goes; passing no list would
  // count both.
  EXPECT_EQ(scope.summaryText("api", existing, std::set<UUID>{}), "api");

  // The selection still holds an id here, yet this mode adds no project count.
  scope.mode = Mode::allProjects;
  scope.selectedTabIds = {pane};
  EXPECT_EQ(scope.summaryText("api", existing, std::nullopt), "All projects \u00b7 1 tab");
  scope.mode = Mode::currentProject;
  scope.selectedTabIds = {pane, closed, UUID()};
  EXPECT_EQ(scope.summaryText(std::nullopt, existing, std::nullopt), "Current \u00b7 3 tabs");
}

}  // namespace
}  // namespace vorlix
