/*
 * Checks the table of field rows through which project settings are inherited, with changedFields
 * and clearUnowned beside it. The first test compares the encoded JSON of settings before and
 * after a row's copy or clear, so a row that touches a neighbour's field shows up as an extra key.
 * The second fixes what counts as a change, and the third uses the rows' own copy to build its
 * expected value, so it leans on the first test holding.
 */
#include "agent/store/ProjectSettingsInheritance.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "agent/testing/SettingsValues.h"
#include "base/SharedJSONCoders.h"

namespace vorlix {
namespace {

namespace Inheritance = ProjectSettingsInheritance;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

json encoded(const ProjectAgentSettings& settings) { return json::parse(*sharedISO8601Encoder.encode(settings)); }

// The keys whose written values differ between the two.
std::set<std::string> differingKeys(const json& a, const json& b) {
  std::set<std::string> keys;
  for (const json* side : {&a, &b}) {
    for (const auto& [key, _] : side->items()) {
      // A key on one side only counts as differing, which is how a cleared field shows. The
      // contains checks must come first, since operator[] on a const json requires the key to
      // exist.
      if (!a.contains(key) || !b.contains(key) || a[key] != b[key]) keys.insert(key);
    }
  }
  return keys;
}

// Through the coding as an oracle: each row's copy moves its own key only,
// its clear removes exactly that key, and it differs exactly where the key
// does.
TEST(ProjectSettingsInheritance, EachRowActsOnItsOwnFieldOnly) {
  const ProjectAgentSettings full = testing::everyFieldSet();
  std::set<std::string> names;
  std::size_t cleared = 0;
  for (const Inheritance::Field& field : Inheritance::fields()) {
    const std::string name(field.name);
    SCOPED_TRACE(name);
    names.insert(name);
    ProjectAgentSettings copied;
    field.copy(copied, full);
    // Both sides start from default settings, so only the row's key may differ. This needs
    // everyFieldSet to give each field a value other than its default.
    EXPECT_THAT(differingKeys(encoded(copied), encoded({})), ElementsAre(name));
    EXPECT_TRUE(field.differs(copied, {}));
    EXPECT_FALSE(field.differs(copied, full));
    if (!field.clear) {
      EXPECT_TRUE(encoded({}).contains(name)) << "a plain field has no clear";
      continue;
    }
    ++cleared;
    ProjectAgentSettings emptied = full;
    field.clear(emptied);
    EXPECT_THAT(differingKeys(encoded(emptied), encoded(full)), ElementsAre(name));
    EXPECT_FALSE(encoded(emptied).contains(name));
  }
  EXPECT_EQ(Inheritance::fields().size(), 36u);
  // As many distinct names as rows means that no name repeats. With 21 rows that clear, 15 plain
  // ones remain.
  EXPECT_EQ(names.size(), 36u);
  EXPECT_EQ(cleared, 21u);
  for (const char* outside : {"projectId", "approvalRules", "autoApprove"}) EXPECT_FALSE(names.contains(outside));
  EXPECT_EQ(Inheritance::fields().front().name, "systemPromptAddendum");
  EXPECT_EQ(Inheritance::fields().back().name, "payWith");
}

TEST(ProjectSettingsInheritance, ChangedFieldsUseTheFieldsOwnEqualities) {
  ProjectAgentSettings before;
  before.defaultModel = AgentModel::fromStorageKey("claude-sonnet-4-6");
  before.allowedTools = {"grep", "read_file"};
  ProjectAgentSettings renamed = before;
  // Neither a model's display name nor the order in which tools are listed counts as a change, and
  // the three fields set after them belong to no row.
  renamed.defaultModel->displayName = "Another name";
  renamed.allowedTools = {"read_file", "grep"};
  renamed.approvalRules.emplace_back().tool = "x";
  renamed.autoApprove = true;
  renamed.projectId = UUID();
  EXPECT_THAT(Inheritance::changedFields(before, renamed), IsEmpty());

  ProjectAgentSettings after = before;
  after.defaultModel = std::nullopt;
  after.reasoningEffort = ReasoningEffort::low;
  after.costCapUSD = 6;
  // An empty list is a value of its own, distinct from the unset field in before, so it is
  // reported.
  after.fallbackChainModels = std::vector<AgentModel>{};
  EXPECT_THAT(Inheritance::changedFields(before, after),
              ElementsAre("costCapUSD", "defaultModel", "fallbackChainModels", "reasoningEffort"));
}

TEST(ProjectSettingsInheritance, ClearUnownedKeepsPlainAndOwnedFields) {
  const ProjectAgentSettings full = testing::everyFieldSet();
  const ProjectAgentSettings kept = Inheritance::clearUnowned(full, {"defaultModel", "costCapUSD", "unknownName"});
  ProjectAgentSettings expected;
  for (const Inheritance::Field& field : Inheritance::fields()) {
    // costCapUSD needs no exception here: its row has no clear, so it survives whether owned or
    // not. unknownName matches no row and must have no effect.
    if (!field.clear || field.name == "defaultModel") field.copy(expected, full);
  }
  expected.projectId = full.projectId;
  expected.approvalRules = full.approvalRules;
  expected.autoApprove = full.autoApprove;
  EXPECT_EQ(kept, expected);
}

}  // namespace
}  // namespace vorlix
