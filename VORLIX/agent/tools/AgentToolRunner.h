#pragma once

// The one contract of every agent tool: an invocation in, a result out,
// never an exception. Built-in tools are registry entries keyed by their
// name; the other tool sources (context tools, outside MCP servers,
// plug-ins, tool selection) are providers, asked in the order they were
// registered. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/providers/AnthropicMessage.h"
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

  // The built-in tools' entries, built once; a case without an entry has
  // none here. The tool families add their entries as they come.
  static const std::unordered_map<AgentToolName, Entry>& registry();
  static const Entry* registryEntry(AgentToolName name);

  // The application's providers.
  static class AgentToolProviders& providers();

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
