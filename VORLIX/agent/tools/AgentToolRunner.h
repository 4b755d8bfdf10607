#pragma once

// The one contract of every agent tool: an invocation in, a result out,
// never an exception. Built-in tools are registry entries keyed by their
// name; the other tool sources (context tools, outside MCP servers,
// plug-ins, tool selection) are providers, asked in the order they were
// registered. `execute` is the one path every caller runs a tool by, after
// the caller's own approvals: it applies the runner's gates, routes the call
// to a project it names, substitutes key placeholders, retries transient
// failures of tools that change nothing, and redacts, marks and audits the
// result. Main thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/core/HostCapabilities.h"
#include "agent/providers/AnthropicMessage.h"
#include "agent/safety/secrets/AgentSecretsScrubber.h"
#include "agent/tools/AgentBashRunner.h"
#include "agent/tools/AgentToolContext.h"
#include "agent/tools/AgentToolEnvironment.h"
#include "agent/tools/AgentToolName.h"
#include "base/Task.h"
#include "base/UUID.h"

namespace vorlix {

class AgentToolProvider;
class TerminalPane;
struct QueueEntry;

struct AgentToolRunner {
  struct Result {
    struct InlineImage {
      std::vector<std::uint8_t> data;
      std::string mimeType;
      friend bool operator==(const InlineImage&, const InlineImage&) = default;
    };

    // What the model is shown; for a failure, the message for it.
    std::string text;
    bool isError = false;
    // The pane whose output the call produced.
    std::optional<UUID> replaySurfaceId;
    // Image files the tool produced.
    std::vector<std::string> imagePaths;
    // Images held in memory; they reach only the caller of the run.
    std::vector<InlineImage> inlineImages;

    friend bool operator==(const Result&, const Result&) = default;
  };

  // A run of a registry entry.
  struct Invocation {
    // The arguments as an object; argument text that is no object arrives
    // as an empty one.
    nlohmann::json input = nlohmann::json::object();
    AgentToolContext context;
    AgentToolEnvironment env;
    // Stops a shell command the tool starts; none when the caller offers
    // no way to cancel.
    std::shared_ptr<AgentBashRunner::Handle> cancelHandle;
    // Chunks of output while the tool runs; may be called from any thread.
    std::function<void(std::string)> onPartial;
  };

  struct Entry {
    std::string displayName;
    // The tool acts on something: callers ask first, observe posture
    // refuses it, and it is never retried.
    bool requiresApproval = true;
    // On the main thread; reports every failure in its result.
    std::function<Task<Result>(Invocation)> run;
  };

  // The two ways results are made; a tool adds images or a replay pane
  // only when it has them.
  static Result textResult(std::string text);
  static Result errorResult(std::string text);

  using EntryTable = std::unordered_map<AgentToolName, Entry>;

  // The built-in tools' entries: the runner's own table, then each family's
  // in family order, a later entry of a name replacing an earlier one. Built
  // on first use; a case without an entry has none here. A reference stays
  // valid for the process. A family table must not read the registry.
  static const EntryTable& registry();
  static EntryTable buildRegistry();
  static const Entry* registryEntry(AgentToolName name);

  // The application's providers.
  static class AgentToolProviders& providers();
  // Whether a call of the built-in or provided tool `name` asks before it
  // runs; a name nobody handles does not.
  static bool callRequiresApproval(const std::string& name);

  // The fixed head of the sidebar agent's and the sub-agents' system
  // prompt, the same for every project, model and window; built once, any
  // thread.
  static const std::string& inAppAssistantPrompt();
  // The help topics' ids in backticks, joined by ", ", in catalogue order.
  static const std::string& helpTopicIDList();

  // What the running host offers to tools: the application's (all
  // platforms) unless a host installs its own, which it keeps alive while
  // installed; none puts the application's back.
  static const HostCapabilities& hostCapabilities();
  static void installHostCapabilities(const HostCapabilities* capabilities);

  // How results are redacted: the secret scrubber unless a test installs
  // another; none puts the scrubber back.
  using Scrubber = std::function<AgentSecretsScrubber::Scrubbed(std::string_view)>;
  static void installScrubber(Scrubber scrubber);

  // Tools a "project" argument can route to another project.
  static const std::array<std::string_view, 11> projectRoutableTools;
  // Tools that wait for a page, a pane or output: never retried.
  static const std::array<std::string_view, 6> waitingTools;
  // Tools whose repetition would repeat an effect: never retried.
  static const std::array<std::string_view, 23> nonIdempotentTools;
  // Lower case; any of them in the lowercased text of a failure makes it
  // transient.
  static const std::array<std::string_view, 23> transientFailureMarkers;
  static bool isTransientFailure(std::string_view text);

  // Runs the tool of that wire name (aliases already mapped by the caller)
  // with the argument text and the caller's context; every failure comes
  // back as an error result. `skipRedaction` keeps secrets in the result.
  // The gates, routing and key substitution are passed as it is called, the
  // run and its shaping when the task is awaited.
  static Task<Result> execute(std::string name, std::string arguments, AgentToolContext context,
                              std::shared_ptr<AgentBashRunner::Handle> cancelHandle = nullptr,
                              std::function<void(std::string)> onPartial = nullptr, bool skipRedaction = false);

  // A call's context once its "project" argument is applied, or the reason
  // it cannot be.
  struct Routing {
    AgentToolContext context;
    std::optional<std::string> refusal;
  };
  static Routing routeProject(AgentToolName tool, AgentToolContext context, const nlohmann::json& input);
  // The project the call is to act on, by the rules of routeProject: the
  // named project where routing would move the call there, else `projectId`.
  static std::optional<UUID> resolveProjectBinding(std::string_view tool, std::string_view arguments,
                                                   const std::optional<UUID>& projectId,
                                                   const std::optional<std::set<UUID>>& scope);

  // The entry's run, repeated after 0.4 s and 1.2 s on the main queue's
  // clock while it fails transiently, for tools that change nothing and do
  // not wait; cancellation ends the waits and the repeats.
  static Task<Result> runWithRetry(AgentToolName tool, const Entry& entry, Invocation invocation);

  // Terminal panes as the input tools see them (terminal/). The pane a
  // reading or typing call aims at; none when it names none that exists.
  static std::shared_ptr<TerminalPane> resolveTargetPane(const nlohmann::json& input, const AgentToolContext& context);
  // What the agent typed into each pane without Enter (its staged line),
  // checked when Enter would submit it; the last 16,384 characters kept.
  static void appendStagedText(std::string_view text, const UUID& paneId);
  // Removes and gives the pane's staged line.
  static std::optional<std::string> takeStagedLine(const UUID& paneId);
  static void clearStagedLine(const UUID& paneId);
  // The command rules' refusal of a staged line, if they deny it.
  static std::optional<std::string> checkStagedLine(std::string_view line);
  // Long or multi-line text, after which Enter waits for the program.
  static bool needsDeferredEnter(std::string_view text);
  // Presses Enter on the pane in 0.25 s; an Enter still pending for it is
  // pressed first.
  static void scheduleDeferredEnter(std::shared_ptr<TerminalPane> pane);
  // Presses the pane's pending Enter now, if it has one.
  static void flushPendingEnter(const UUID& paneId);
  // The lines Enter would submit: the named pane's, else every pane's,
  // each followed by `text`.
  static std::vector<std::string> stagedLineCandidates(const std::optional<std::string>& paneId, std::string_view text);
  // Why the call would submit an irreversible staged line; none when it
  // would not.
  static std::optional<std::string> stagedLineTwoKeyReason(std::string_view toolName, std::string_view inputJSON,
                                                           const std::optional<UUID>& projectId);
  // Typing into several panes at once: with submit, the first refusal of a
  // pane's line and the text; without, the text staged in each.
  static std::optional<std::string> trackTypedText(std::string_view text, bool submit, const std::vector<UUID>& paneIds);

  // A queued command named by its id or a prefix of four or more
  // characters (terminal/QueueEntryMatch.h).
  struct QueueEntryMatch;
  static QueueEntryMatch matchQueueEntry(std::string_view id, const std::vector<QueueEntry>& entries);
  // One entry of a listing, at its zero-based position.
  static nlohmann::json queueEntryDictionary(std::size_t position, const QueueEntry& entry);
  // {"count", "entries"} of a pane's queue, the next to run first.
  static nlohmann::json queueListPayload(const std::vector<QueueEntry>& entries);
};

// The families whose tables the registry merges, in merge order.
enum class AgentToolFamily : std::uint8_t {
  files,
  fileTransfer,
  backgroundJobs,
  browser,
  docker,
  ports,
  connections,
  git,
  gitHubPullRequests,
  splits,
  screenClipboardAndProcesses,
  tabs,
  terminalWatching,
  notificationsRunbooksAndWorkflows,
  desktopAutomation,
  languageServer,
  testsAndBuilds,
  notebooks,
  designExport,
  imageDescription,
  imageGeneration,
  webAccess,
  editor,
  savedPrompts,
  renameRefactoring,
  symbolSearch,
  codeSearch,
  projectsAndWorktrees,
  projectNotes,
  kanban,
  diffComments,
  projectChat,
  wishes,
  feedback,
  fleet,
  races,
  issueTrackers,
  usage,
  activityHistory,
  accessKeys,
  conversations,
  audit,
  promptQueue,
  schedules,
  browserAllowList,
  codingAgentSessions,
  browserFind,
  plansAndParallelAgents,
  dryRunOverlay,
  shellStateAndSessions,
  terminalHistory,
  paneMetadataAndEvents,
  paneMesh,
};

inline constexpr std::size_t agentToolFamilyCount = static_cast<std::size_t>(AgentToolFamily::paneMesh) + 1;

// A family's table: a function the registry calls once per build.
using AgentToolFamilyTable = std::function<AgentToolRunner::EntryTable()>;
// Each family registers its table once, before tools run; a table
// registered again replaces the family's earlier one, and the registry is
// built afresh on its next use. Main thread.
void registerToolFamily(AgentToolFamily family, AgentToolFamilyTable table);

// The result with "\n\n[vorlix-replay surface=<ID>]" appended when a pane is
// given, else unchanged.
AgentToolRunner::Result appendReplayMarker(AgentToolRunner::Result result, const std::optional<UUID>& surfaceId);

// Providers in registration order; a name two providers claim goes to the
// first. Only appended to. Main thread.
class AgentToolProviders {
 public:
  // No de-duplication: callers register each provider once.
  void registerProvider(std::shared_ptr<AgentToolProvider> provider);
  // The first provider that handles the name; none when nobody does.
  std::shared_ptr<AgentToolProvider> providerHandling(std::string_view name) const;
  // Every provider's definitions, in registration order.
  std::vector<AnthropicToolDef> providerToolDefinitions() const;

 private:
  std::vector<std::shared_ptr<AgentToolProvider>> providers_;
};

}  // namespace vorlix
