#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/safety/files/AgentSandbox.h"
#include "agent/store/AgentSessionStore.h"
#include "agent/testing/SessionStoreFolder.h"
#include "agent/testing/ToolRunFixture.h"
#include "agent/tools/AgentSubAgentRunner.h"
#include "agent/tools/AgentMCPProvider.h"
#include "agent/tools/AgentToolProvider.h"
#include "agent/tools/keys/AccessKeyStore.h"

namespace vorlix {
namespace {

using Result = AgentToolRunner::Result;

Result ok(std::string text) { return AgentToolRunner::textResult(std::move(text)); }
Result failure(std::string text) { return AgentToolRunner::errorResult(std::move(text)); }

// Claims its names, needing approval for those it is told; keeps the
// argument texts it is given.
class ListedProvider final : public AgentToolProvider {
 public:
  ListedProvider(std::vector<std::string> names, std::vector<std::string> acting)
      : names_(std::move(names)), acting_(std::move(acting)) {}

  std::vector<AnthropicToolDef> toolDefinitions() override { return {}; }
  bool handles(std::string_view name) override { return std::ranges::find(names_, name) != names_.end(); }
  bool requiresApproval(std::string_view name) override { return std::ranges::find(acting_, name) != acting_.end(); }
  Task<Result> run(std::string name, std::string arguments, AgentToolContext) override {
    received.push_back(arguments);
    co_return ok(name + " ran SECRET");
  }

  std::vector<std::string> received;

 private:
  std::vector<std::string> names_;
  std::vector<std::string> acting_;
};

// The provider list only grows: one provider serves every test here, after
// the outbound servers' provider, which claims no name.
ListedProvider& provider() {
  static const std::shared_ptr<ListedProvider> shared = [] {
    AgentToolRunner::providers().registerProvider(AgentMCPProvider::shared());
    auto made = std::make_shared<ListedProvider>(std::vector<std::string>{"find_tools", "mcp_deploy", "read_file"},
                                                 std::vector<std::string>{"mcp_deploy", "read_file"});
    AgentToolRunner::providers().registerProvider(made);
    return made;
  }();
  return *shared;
}

AgentToolContext observing() {
  AgentToolContext context;
  context.mode = AgentMode::observe;
  return context;
}

struct EarlyCase {
  std::string_view label;
  std::string name;
  std::string arguments;
  AgentToolContext context;
  std::string expected;
};

TEST(AgentToolExecute, EarlyRefusalsAreReturnedAsTheyAreAndNeverAudited) {
  testing::ToolRunFixture fixture;
  provider().received.clear();
  fixture.entries.set(AgentToolName::writeFile, true, {ok("wrote")});
  fixture.entries.set(AgentToolName::readFile, false, {ok("read")});
  const std::vector<EarlyCase> cases = {
      {"an alias is no built-in name", "workspace_list", "{}", {}, "Unknown tool: workspace_list"},
      {"a name no one claims", "no_such_tool", "{}", {}, "Unknown tool: no_such_tool"},
      {"a built-in name without an entry", "kanban_add", "{}", {}, "Built-in tool kanban_add has no registry entry."},
      {"observe posture and an acting entry", "write_file", "{}", observing(),
       "Blocked: observe (read-only) mode is on."},
      {"observe posture and an acting provider tool", "mcp_deploy", "{}", observing(),
       "Blocked: observe (read-only) mode is on."},
      {"a key placeholder of a built-in tool", "read_file", R"({"path":"{{ KEY : github }}"})", {},
       "Access keys are not available in this build."},
      {"a key placeholder of a provider tool", "mcp_deploy", R"({"token":"{{key:deploy}}"})", {},
       "`{{key:NAME}}` placeholders are only substituted for VORLIX's built-in tools, not for external tools like "
       "'mcp_deploy'. Pass the credential another way, or use the key's environment variable if this tool runs a "
       "local process."},
  };
  for (const EarlyCase& early : cases) {
    SCOPED_TRACE(early.label);
    EXPECT_EQ(fixture.execute(early.name, early.arguments, early.context), failure(early.expected));
  }
  EXPECT_TRUE(fixture.audit.entries.empty());
  EXPECT_TRUE(fixture.entries.script(AgentToolName::writeFile).runs.empty());
  EXPECT_TRUE(fixture.entries.script(AgentToolName::readFile).runs.empty());
  EXPECT_TRUE(provider().received.empty());
}

TEST(AgentToolExecute, AHostWithoutTheToolsPlatformRefusesIt) {
  testing::ToolRunFixture fixture;
  fixture.entries.set(AgentToolName::browserState, false, {ok("page")});
  AgentToolRunner::installHostCapabilities(&HostCapabilities::headlessDaemon());
  const Result refused = fixture.execute("browser_state", "{}");
  AgentToolRunner::installHostCapabilities(nullptr);
  EXPECT_EQ(refused, failure("browser_state is unavailable here. The in-app browser isn't available on this host."));
  EXPECT_TRUE(fixture.audit.entries.empty());
  EXPECT_EQ(fixture.execute("browser_state", "{}"), ok("page"));
}

TEST(AgentToolExecute, ObservePostureRunsWhatChangesNothing) {
  testing::ToolRunFixture fixture;
  provider().received.clear();
  fixture.entries.set(AgentToolName::readFile, false, {ok("contents")});
  // A built-in name goes to its entry, never to a provider claiming it.
  EXPECT_EQ(fixture.execute("read_file", "{}", observing()), ok("contents"));
  EXPECT_EQ(fixture.execute("find_tools", "{}", observing()), ok("find_tools ran [REDACTED:fake]\n\n[scrubber: 1 "
                                                                  "credential(s) redacted before this output was "
                                                                  "shown]"));
  EXPECT_EQ(provider().received, std::vector<std::string>{"{}"});
}

TEST(AgentToolExecute, ProvidersGetTheRawArgumentTextAndTheirResultsAreShapedAndAudited) {
  testing::ToolRunFixture fixture;
  provider().received.clear();
  const std::string notJson = "{\"path\": \"a\",, \xff";
  AgentToolContext context;
  context.pwdOverride = "/caller";
  EXPECT_EQ(fixture.execute("find_tools", notJson, context, true), ok("find_tools ran SECRET"));
  EXPECT_EQ(provider().received, std::vector<std::string>{notJson});
  ASSERT_EQ(fixture.audit.entries.size(), 1u);
  EXPECT_EQ(fixture.audit.entries[0], (AgentAuditEntry{.kind = AgentRecordKind::toolCall,
                                                       .toolName = "find_tools",
                                                       .input = notJson,
                                                       .result = "find_tools ran SECRET",
                                                       .status = AgentRecordStatus::success,
                                                       .cwd = "/caller",
                                                       .projectId = std::nullopt}));
}

TEST(AgentToolExecute, ArgumentTextThatIsNoObjectRunsWithAnEmptyInput) {
  testing::ToolRunFixture fixture;
  const testing::ScriptedToolEntries::Script& script = fixture.entries.set(AgentToolName::readFile, false, {ok("")});
  for (const std::string arguments : {"not json", "[1,2]", "\"text\"", "", "{\"path\":\"a\"}"}) {
    fixture.execute("read_file", arguments);
  }
  ASSERT_EQ(script.runs.size(), 5u);
  for (std::size_t run = 0; run < 4; ++run) EXPECT_EQ(script.runs[run].input, nlohmann::json::object());
  EXPECT_EQ(script.runs[4].input, nlohmann::json({{"path", "a"}}));
}

struct ShapingCase {
  std::string_view label;
  AgentToolName tool;
  Result result;
  bool skipRedaction;
  std::string expected;
};

TEST(AgentToolExecute, ResultsAreRedactedThenMarkedWithTheirPane) {
  const UUID pane;
  Result replayed = ok("SECRET and SECRET");
  replayed.replaySurfaceId = pane;
  const std::string marker = "\n\n[vorlix-replay surface=" + pane.string() + "]";
  const std::string notice2 = "\n\n[scrubber: 2 credential(s) redacted before this output was shown]";
  const std::vector<ShapingCase> cases = {
      {"two findings", AgentToolName::readFile, ok("a SECRET b SECRET"), false,
       "a [REDACTED:fake] b [REDACTED:fake]" + notice2},
      {"no finding leaves the text alone", AgentToolName::readFile, ok("plain"), false, "plain"},
      {"skipped redaction keeps secrets", AgentToolName::readFile, ok("a SECRET"), true, "a SECRET"},
      {"the key tool's output is never scrubbed", AgentToolName::accessKeyGet, ok("SECRET"), false, "SECRET"},
      {"the notice comes before the marker", AgentToolName::readFile, replayed, false,
       "[REDACTED:fake] and [REDACTED:fake]" + notice2 + marker},
      {"a marker without redaction", AgentToolName::readFile, replayed, true, "SECRET and SECRET" + marker},
  };
  for (const ShapingCase& shaping : cases) {
    SCOPED_TRACE(shaping.label);
    testing::ToolRunFixture fixture;
    fixture.entries.set(shaping.tool, false, {shaping.result});
    Result expected = shaping.result;
    expected.text = shaping.expected;
    EXPECT_EQ(fixture.execute(std::string(wireName(shaping.tool)), "{}", {}, shaping.skipRedaction), expected);
    ASSERT_EQ(fixture.audit.entries.size(), 1u);
    EXPECT_EQ(fixture.audit.entries[0].result, shaping.expected);
  }
}

// Substitutes every placeholder of one "token" argument with a value of its
// name, reporting the keys in their order.
class SubstitutingKeys final : public AccessKeyStore {
 public:
  SubstitutingKeys() { InstalledSlot<AccessKeyStore>::install(this); }
  ~SubstitutingKeys() override { InstalledSlot<AccessKeyStore>::install(nullptr); }

  Substitution substitutePlaceholders(const nlohmann::json& input, const std::optional<UUID>& projectId,
                                      const std::optional<std::string>&) override {
    asked.push_back(projectId);
    nlohmann::json substituted = input;
    substituted["token"] = "value-of-deploy";
    return Substituted{.input = substituted, .keyIds = {"key-2", "key-1"}};
  }
  void recordUse(const std::string& keyId, const std::optional<std::string>&) override { used.push_back(keyId); }

  std::vector<std::optional<UUID>> asked;
  std::vector<std::string> used;
};

TEST(AgentToolExecute, PlaceholdersAreSubstitutedForBuiltInToolsButTheKeyToolsSeeThemVerbatim) {
  testing::ToolRunFixture fixture;
  SubstitutingKeys keys;
  const testing::ScriptedToolEntries::Script& reading = fixture.entries.set(AgentToolName::readFile, false, {ok("")});
  const testing::ScriptedToolEntries::Script& setting =
      fixture.entries.set(AgentToolName::accessKeySet, true, {ok("")});
  const std::string arguments = R"({"token":"{{key:deploy}}"})";
  AgentToolContext context;
  context.projectId = UUID();
  fixture.execute("read_file", arguments, context);
  fixture.execute("access_key_set", arguments, context);
  fixture.execute("read_file", R"({"token":"{key:deploy}"})", context);
  ASSERT_EQ(reading.runs.size(), 2u);
  EXPECT_EQ(reading.runs[0].input, nlohmann::json({{"token", "value-of-deploy"}}));
  EXPECT_EQ(reading.runs[1].input, nlohmann::json({{"token", "{key:deploy}"}}));
  ASSERT_EQ(setting.runs.size(), 1u);
  EXPECT_EQ(setting.runs[0].input, nlohmann::json({{"token", "{{key:deploy}}"}}));
  EXPECT_EQ(keys.asked, std::vector<std::optional<UUID>>{context.projectId});
  EXPECT_EQ(keys.used, (std::vector<std::string>{"key-2", "key-1"}));
  ASSERT_EQ(fixture.audit.entries.size(), 3u);
  EXPECT_EQ(fixture.audit.entries[0].input, arguments);
}

TEST(AgentToolExecute, TheRunSeesTheCallersProjectFolderAsItsBoundRoot) {
  testing::ToolRunFixture fixture;
  const testing::ScriptedToolEntries::Script& script = fixture.entries.set(AgentToolName::readFile, false, {ok("")});
  AgentToolContext context;
  context.projectId = testing::addProject(fixture.projects, "web", "/projects/web");
  fixture.execute("read_file", "{}", context);
  fixture.execute("read_file", "{}");
  // A call without a project inside a run bound to another root sees none.
  testing::blockingWait(AgentSandbox::boundProjectRoot.withValue(std::string("/outer"),
                                                                 AgentToolRunner::execute("read_file", "{}", {})),
                        fixture.queue);
  EXPECT_EQ(script.boundRoots,
            (std::vector<std::optional<std::string>>{"/projects/web", std::nullopt, std::nullopt}));
}

TEST(AgentToolExecute, BrowserCallsOfOneChatAreThrottledAfterThirtyAndTheThrottleIsAudited) {
  testing::ToolRunFixture fixture;
  const testing::ScriptedToolEntries::Script& script =
      fixture.entries.set(AgentToolName::browserState, false, {ok("page")});
  AgentToolContext chat;
  chat.sessionId = UUID();
  AgentToolContext other;
  other.sessionId = UUID();
  for (int call = 0; call < 30; ++call) ASSERT_EQ(fixture.execute("browser_state", "{}", chat), ok("page"));
  const std::string throttled =
      "Browser tool throttled: too many `browser_*` calls in a short window. Pause for ~1s and retry. If this fires "
      "repeatedly, your loop is the bug — stop and rethink the approach.";
  EXPECT_EQ(fixture.execute("browser_state", "{\"n\":31}", chat), failure(throttled));
  EXPECT_EQ(fixture.execute("browser_state", "{}", other), ok("page"));
  // One token comes back every 50 ms.
  fixture.queue.advance(std::chrono::milliseconds(49));
  EXPECT_EQ(fixture.execute("browser_state", "{}", chat), failure(throttled));
  fixture.queue.advance(std::chrono::milliseconds(2));
  EXPECT_EQ(fixture.execute("browser_state", "{}", chat), ok("page"));
  EXPECT_EQ(script.runs.size(), 32u);
  ASSERT_EQ(fixture.audit.entries.size(), 34u);
  EXPECT_EQ(fixture.audit.entries[30].status, AgentRecordStatus::blocked);
  EXPECT_EQ(fixture.audit.entries[30].input, "{\"n\":31}");
  EXPECT_EQ(fixture.audit.entries[30].result, throttled);
}

TEST(AgentToolExecute, TheRunnersOwnBodiesNotInThisBuildSaySo) {
  testing::ToolRunFixture fixture;
  for (const std::string name : {"queue_command", "queue_list", "get_context", "spawn_subagent"}) {
    EXPECT_EQ(fixture.execute(name, "{}"), failure(name + " is not available in this build."));
  }
  ASSERT_EQ(fixture.audit.entries.size(), 4u);
  EXPECT_EQ(fixture.audit.entries[0].status, AgentRecordStatus::error);
}

// Keeps what it is asked to run and answers with the prompt.
class RecordingSubAgents final : public AgentSubAgentRunner {
 public:
  RecordingSubAgents() { install(this); }
  ~RecordingSubAgents() override { install(nullptr); }

  Task<Result> runSubAgent(std::string prompt, std::optional<std::string> persona,
                           std::optional<std::set<std::string>> allowedTools, ProjectAgentSettings settings,
                           AgentToolContext) override {
    personas.push_back(persona);
    tools.push_back(allowedTools);
    projects.push_back(settings.projectId);
    co_return ok("sub-agent: " + prompt);
  }

  std::vector<std::optional<std::string>> personas;
  std::vector<std::optional<std::set<std::string>>> tools;
  std::vector<std::optional<UUID>> projects;
};

TEST(AgentToolExecute, SpawnSubagentHandsItsInputAndTheProjectsSettingsToTheInstalledRunner) {
  // The shared session store reads a data folder of this test's own.
  static const testing::SessionStoreFolder folder;
  if (!AgentSessionStore::isSharedMade()) AgentSessionStore::prepareShared(folder.environment(), Date::now);
  testing::ToolRunFixture fixture;
  RecordingSubAgents runner;
  AgentToolContext context;
  context.projectId = UUID();
  EXPECT_EQ(fixture.execute("spawn_subagent",
                            R"({"prompt":"find it","persona":"  reviewer\n","allowed_tools":["grep","read_file"]})",
                            context),
            ok("sub-agent: find it"));
  fixture.execute("spawn_subagent", R"({"prompt":7,"persona":" ","allowed_tools":["grep",3]})");
  EXPECT_EQ(runner.personas, (std::vector<std::optional<std::string>>{"reviewer", std::nullopt}));
  EXPECT_EQ(runner.tools, (std::vector<std::optional<std::set<std::string>>>{
                              std::set<std::string>{"grep", "read_file"}, std::nullopt}));
  EXPECT_EQ(runner.projects, (std::vector<std::optional<UUID>>{context.projectId, std::nullopt}));
  EXPECT_EQ(fixture.audit.entries.back().result, "sub-agent: ");
}

}  // namespace
}  // namespace vorlix
