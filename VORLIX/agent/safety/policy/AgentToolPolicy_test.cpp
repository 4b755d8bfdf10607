/*
 * Checks how unlocks, denials and always-prompt flags combine for a project and for _global, what
 * gets saved, and what happens to stored data that does not decode. The tests drive a policy over
 * a Defaults in a temporary folder and draw on three views: the policy's own answers, a second
 * policy built from the saved file, and the raw JSON in that file. The file views need a flush
 * first; storedTable does its own, storedJSON does not. Session unlocks stay in the policy's
 * memory and are expected to leave no trace in the file.
 */
#include "agent/safety/policy/AgentToolPolicy.h"

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/AppDataDirectory.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const UUID project = *UUID::fromString("0f3c2a4e-1b2d-4c5e-8f90-a1b2c3d4e5f6");
const std::optional<UUID> global = std::nullopt;

DefaultsValue::Data dataOf(std::string_view text) { return DefaultsValue::Data(text.begin(), text.end()); }

// Folds the state into one comparable string: a denial's full message, "unlocked " plus the
// scope's JSON word, or "unset" for whatever is left.
std::string stateText(const AgentToolPolicy::ToolState& state) {
  if (const auto* denied = std::get_if<AgentToolPolicy::Denied>(&state)) return denied->message;
  if (const auto* unlocked = std::get_if<AgentToolPolicy::Unlocked>(&state)) {
    return "unlocked " + json(unlocked->scope).get<std::string>();
  }
  return "unset";
}

// A policy over defaults and a data folder of its own temporary folder.
struct AgentToolPolicyTest : ::testing::Test {
  fs::path config() const { return folder.path() / "config"; }
  // What a policy made afresh over the defaults file reads.
  AgentToolPolicy::PersistentTable storedTable() {
    // The reader opens the same folder, so writes still pending in `defaults` must be in the file
    // before it is made.
    defaults.flush();
    testing::ManualMainQueue readerQueue;
    Defaults reader{config(), readerQueue};
    return AgentToolPolicy(reader, environment).persistent.get();
  }
  // The saved data as JSON; null when there is none.
  json storedJSON() const {
    // Reads the file itself, past `defaults`, so a caller flushes first or calls storedTable,
    // which does.
    const DefaultsFile::Members members = DefaultsFile(config()).read();
    const auto found = members.find(AgentToolPolicy::defaultsKey);
    // A missing key and a value of another kind both end as a null pointer here, and so as null
    // JSON.
    const auto* const bytes = found != members.end() ? found->second.get<DefaultsValue::Data>() : nullptr;
    return bytes != nullptr ? json::parse(bytes->begin(), bytes->end()) : json();
  }
  std::vector<fs::path> backups() const {
    std::vector<fs::path> found;
    const fs::path folderOfBackups = appDataDirectory(environment) / "backups";
    // directory_iterator throws on a missing folder, so no folder counts as no backups.
    if (!fs::exists(folderOfBackups)) return found;
    for (const auto& item : fs::directory_iterator(folderOfBackups)) found.push_back(item.path());
    return found;
  }

  // Members are built in this order: `defaults` needs the folder's path and the queue, and is
  // destroyed before either.
  testing::TemporaryFolder folder;
  testing::ManualMainQueue queue;
  Defaults defaults{config(), queue};
  // Home, data and temporary folders all lie inside the test's own folder, so each test starts
  // without backups from another.
  Environment environment{.variables = {{"HOME", (folder.path() / "home").string()},
                                        {"XDG_DATA_HOME", (folder.path() / "data").string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); },
                          .temporaryRoot = folder.path() / "tmp"};
  testing::LogCapture log;
};

// `probe` changes nothing and only lets the checks run, for rows about what another scope sees.
enum class Call { probe, unlockPersistently, unlockForSession, setAlwaysPromptOn, setAlwaysPromptOff, deny, revoke };

// One call, then the state of the tool it names and its stored entry
// ("absent" for none), under the project it names.
struct Step {
  const char* what;
  Call call;
  const char* tool;
  std::optional<UUID> project;
  const char* reason;
  const char* state;
  // Compact JSON with ascending keys, as the library dumps it: alwaysPrompt, denyReason, unlock.
  const char* entry;
};

// All rows run on one policy, so each starts from what the rows above left, and moving one changes
// what later rows should expect. Under _global, bash goes through this: a session unlock stores no
// entry; deny with "" ends it and stores "denied by user"; a second session unlock wins while that
// entry stays; after one more denial, unlockPersistently replaces denyReason with unlock.
TEST_F(AgentToolPolicyTest, ASequenceOfChangesAnswersAndSavesEachTableAsTheUserLeftIt) {
  const Step steps[] = {
      {"an alias unlock is the current name's", Call::unlockPersistently, "workspace_list", project, "",
       "unlocked persistent", R"({"unlock":"persistent"})"},
      {"a project's entry is not seen under _global", Call::probe, "worktree_list", global, "", "unset", "absent"},
      {"a session unlock", Call::unlockForSession, "bash", global, "", "unlocked session", "absent"},
      {"_global's unlock is not seen in a project", Call::probe, "bash", project, "", "unset", "absent"},
      {"deny ends the session unlock; an empty reason", Call::deny, "bash", global, "",
       "Tool 'bash' is denied for this project: denied by user", R"({"denyReason":"denied by user"})"},
      {"a session unlock wins over a denial", Call::unlockForSession, "bash", global, "", "unlocked session",
       R"({"denyReason":"denied by user"})"},
      {"a reason of blanks is kept", Call::deny, "bash", global, "  ", "Tool 'bash' is denied for this project:   ",
       R"({"denyReason":"  "})"},
      {"unlock after deny drops the denial", Call::unlockPersistently, "bash", global, "", "unlocked persistent",
       R"({"unlock":"persistent"})"},
      {"always-prompt on keeps the unlock", Call::setAlwaysPromptOn, "bash", global, "", "unlocked persistent",
       R"({"alwaysPrompt":true,"unlock":"persistent"})"},
      {"always-prompt off keeps the unlock", Call::setAlwaysPromptOff, "bash", global, "", "unlocked persistent",
       R"({"unlock":"persistent"})"},
      {"revoke of an unlock only removes the entry", Call::revoke, "bash", global, "", "unset", "absent"},
      {"always-prompt alone", Call::setAlwaysPromptOn, "read_file", project, "", "unset", R"({"alwaysPrompt":true})"},
      {"always-prompt off on it removes the entry", Call::setAlwaysPromptOff, "read_file", project, "", "unset",
       "absent"},
      {"a denial", Call::deny, "grep", project, "reads secrets",
       "Tool 'grep' is denied for this project: reads secrets", R"({"denyReason":"reads secrets"})"},
      {"revoke keeps a denial", Call::revoke, "grep", project, "",
       "Tool 'grep' is denied for this project: reads secrets", R"({"denyReason":"reads secrets"})"},
      {"deny keeps always-prompt", Call::setAlwaysPromptOn, "grep", project, "",
       "Tool 'grep' is denied for this project: reads secrets",
       R"({"alwaysPrompt":true,"denyReason":"reads secrets"})"},
      {"unlock keeps always-prompt", Call::unlockPersistently, "grep", project, "", "unlocked persistent",
       R"({"alwaysPrompt":true,"unlock":"persistent"})"},
      {"revoke keeps an always-prompt entry", Call::revoke, "grep", project, "", "unset", R"({"alwaysPrompt":true})"},
      {"a tool of no built-in name is a key too", Call::deny, "mcp__files__read", global, "no", "Tool "
       "'mcp__files__read' is denied for this project: no", R"({"denyReason":"no"})"},
  };
  AgentToolPolicy policy(defaults, environment);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    switch (step.call) {
      case Call::probe: break;
      case Call::unlockPersistently: policy.unlockPersistently(step.tool, step.project); break;
      case Call::unlockForSession: policy.unlockForSession(step.tool, step.project); break;
      case Call::setAlwaysPromptOn: policy.setAlwaysPrompt(step.tool, step.project, true); break;
      case Call::setAlwaysPromptOff: policy.setAlwaysPrompt(step.tool, step.project, false); break;
      case Call::deny: policy.deny(step.tool, step.project, step.reason); break;
      case Call::revoke: policy.revoke(step.tool, step.project); break;
    }
    EXPECT_EQ(stateText(policy.stateForTool(step.tool, step.project)), step.state);
    const AgentToolPolicy::ToolEntries entries = policy.entries(step.project);
    // Entries are kept under the canonical name, so an alias must be mapped first: workspace_list
    // is found as worktree_list.
    const auto found = entries.find(AgentToolPolicy::toolKey(step.tool));
    EXPECT_EQ(found == entries.end() ? "absent" : json(found->second).dump(), step.entry);
    // An absent alwaysPrompt compares unequal to true, so an entry without the member expects
    // false.
    EXPECT_EQ(policy.isAlwaysPrompt(step.tool, step.project),
              found != entries.end() && found->second.alwaysPrompt == true);
    // Checked after every step, so a change that reached memory but not the file fails at its own
    // row.
    EXPECT_EQ(storedTable(), policy.persistent.get());
  }
  // The stored form: upper-case project text, canonical tool names, absent
  // members left out, the emptied project kept as an empty table.
  EXPECT_EQ(storedJSON(),
            json::parse(R"({"0F3C2A4E-1B2D-4C5E-8F90-A1B2C3D4E5F6":{
                              "grep":{"alwaysPrompt":true},"worktree_list":{"unlock":"persistent"}},
                            "_global":{"mcp__files__read":{"denyReason":"no"}}})"));
}

// read_file is unlocked before bash but listed after it: the order is by name, not by time.
TEST_F(AgentToolPolicyTest, SessionUnlocksAreListedInOrderAndNeverSaved) {
  AgentToolPolicy policy(defaults, environment);
  policy.unlockForSession("read_file", project);
  policy.unlockForSession("bash", project);
  policy.unlockForSession("zsh_history", global);
  EXPECT_EQ(policy.sessionUnlocksFor(project), (std::vector<std::string>{"bash", "read_file"}));
  EXPECT_EQ(policy.sessionUnlocksFor(global), (std::vector<std::string>{"zsh_history"}));
  policy.revoke("bash", project);
  EXPECT_EQ(policy.sessionUnlocksFor(project), (std::vector<std::string>{"read_file"}));
  // Flushed so that a session unlock saved by mistake would show; null means nothing is stored
  // under the key.
  defaults.flush();
  EXPECT_EQ(storedJSON(), json());
}

// One deny touches both tables, saving the denial and ending the session unlock, and each must
// announce a single change.
TEST_F(AgentToolPolicyTest, EachChangeReplacesATableOnce) {
  AgentToolPolicy policy(defaults, environment);
  policy.unlockForSession("bash", project);
  int persistentChanges = 0;
  int sessionChanges = 0;
  // Connected after unlockForSession, so the change made by the setup is not counted.
  const Connection persistentWatch =
      policy.persistent.changed.connect([&](const AgentToolPolicy::PersistentTable&) { ++persistentChanges; });
  const Connection sessionWatch =
      policy.sessionUnlocks.changed.connect([&](const AgentToolPolicy::SessionUnlocks&) { ++sessionChanges; });
  policy.deny("bash", project, "why");
  EXPECT_EQ(persistentChanges, 1);
  EXPECT_EQ(sessionChanges, 1);
}

// The data is set before the policy is made, which then loads it. Null denyReason and alwaysPrompt
// read as absent, the unknown member x is ignored, and a stored "session" scope answers like a
// session unlock.
TEST_F(AgentToolPolicyTest, StoredDataLoadsWithNullMembersAbsent) {
  defaults.set(std::string(AgentToolPolicy::defaultsKey),
               dataOf(R"({"_global":{"bash":{"unlock":"session","denyReason":null,"alwaysPrompt":null,"x":1}}})"));
  const AgentToolPolicy policy(defaults, environment);
  EXPECT_EQ(stateText(policy.stateForTool("bash", global)), "unlocked session");
  EXPECT_EQ(json(policy.entries(global)), json::parse(R"({"bash":{"unlock":"session"}})"));
  EXPECT_TRUE(backups().empty());
}

TEST_F(AgentToolPolicyTest, StoredDataThatDoesNotDecodeIsBackedUpAndTheTableStartsEmpty) {
  // An unknown scope word, a member of the wrong type, an array in place of the table, and text
  // that is not JSON: one bad member is enough to reject the whole table.
  for (const std::string stored : {R"({"_global":{"bash":{"unlock":"forever"}}})",
                                   R"({"_global":{"bash":{"alwaysPrompt":"yes"}}})", R"([1,2])", "not json"}) {
    SCOPED_TRACE(stored);
    defaults.set(std::string(AgentToolPolicy::defaultsKey), dataOf(stored));
    AgentToolPolicy policy(defaults, environment);
    EXPECT_TRUE(policy.persistent.get().empty());
    const std::vector<fs::path> kept = backups();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].filename().string().starts_with("agent-tool-policy-decode-failure-"));
    EXPECT_EQ(testing::readFile(kept[0]), stored);
    // Removed so that the next pass can again expect exactly one backup.
    fs::remove(kept[0]);
    // Left as it was until the first change replaces it.
    EXPECT_EQ(defaults.dataValue(AgentToolPolicy::defaultsKey), dataOf(stored));
    policy.deny("bash", global, "");
    // storedTable flushes, which the storedJSON calls below rely on.
    const AgentToolPolicy::PersistentTable readBack = storedTable();
    EXPECT_EQ(json(readBack), storedJSON());
    EXPECT_EQ(storedJSON(), json::parse(R"({"_global":{"bash":{"denyReason":"denied by user"}}})"));
  }
}

}  // namespace
}  // namespace vorlix
