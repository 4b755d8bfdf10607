/*
 * Turns what the user is doing in the front window into a set of lower-case words. The commands
 * recorded for the focused pane, a failure of the last one and a streaming agent each add words
 * from fixed lists. currentTokens answers from a cache while it is fresh and otherwise has
 * computeTokens read window, history and agents again. The cache has no lock here, so calls on one
 * object must not overlap.
 */
#include "terminal/palette/PaletteActivityInference.h"

#include <utility>

#include "base/MainQueue.h"
#include "base/TextCase.h"
#include "base/UserCharacters.h"
#include "base/Utf8.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/agents/AgentManagerRegistry.h"
#include "terminal/intel/CommandHistoryStore.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/FrontTerminalWindow.h"

namespace vorlix {
namespace {

// The lower-cased line's first piece between Unicode white space.
std::string firstWord(std::string_view line) {
  // Lower-casing the line first lets "Git push" find the key "git".
  const std::string lowered = lowercased(line);
  const std::string_view text = lowered;
  std::size_t start = std::string_view::npos;
  // Offsets count bytes and move by whole scalars, so a multi-byte space is seen as one. In "  git
  // push" the start is 2 and the next blank is at 5, which gives the three bytes "git".
  for (std::size_t offset = 0; offset < text.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, offset);
    const bool blank = isWhiteSpace(scalar.value);
    if (start == std::string_view::npos && !blank) start = offset;
    if (start != std::string_view::npos && blank) return std::string(text.substr(start, offset - start));
    offset += scalar.length;
  }
  // Reached when the word runs to the end of the line, or when the line is blank; the empty string
  // then matches no key in the table.
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

// The set drops words that several lists share, such as "build" from both npm and cargo, so
// repeated commands add nothing.
void addAll(std::set<std::string>& tokens, const PaletteActivityInference::Words& words) {
  tokens.insert(words.begin(), words.end());
}

}  // namespace

PaletteActivityInference::PaletteActivityInference() : PaletteActivityInference(Sources{}) {}

PaletteActivityInference::PaletteActivityInference(Sources sources) : sources_(std::move(sources)) {
  // Only the clock is filled in here, so that currentTokens can call it unchecked; null history
  // and agents are resolved at each read.
  if (!sources_.clock) sources_.clock = [] { return MainQueue::shared().now(); };
}

PaletteActivityInference& PaletteActivityInference::shared() {
  // Never deleted, so it stays usable while other static objects are destroyed at exit.
  static PaletteActivityInference* const inference = new PaletteActivityInference();
  return *inference;
}

const std::map<std::string_view, PaletteActivityInference::Words, std::less<>>&
PaletteActivityInference::commandWordTokens() {
  // Keys must be lower-case and free of white space, since they are looked up by what firstWord
  // returns. They are views, so they must refer to text that lasts as long as the table, as
  // literals do.
  static const std::map<std::string_view, Words, std::less<>> table{
      {"git", {"git", "commit", "push", "pull", "branch", "diff", "merge", "rebase", "stash"}},
      {"npm", {"npm", "node", "dev", "install", "test", "run", "build"}},
      {"yarn", {"yarn", "node", "dev", "install", "test", "run", "build"}},
      {"pnpm", {"pnpm", "node", "dev", "install", "test", "run", "build"}},
      {"bun", {"bun", "node", "dev", "install", "test", "run", "build"}},
      {"docker", {"docker", "container", "compose", "image", "logs"}},
      {"docker-compose", {"docker", "container", "compose", "logs"}},
      {"kubectl", {"kubectl", "pod", "logs", "deploy", "namespace"}},
      {"cargo", {"cargo", "rust", "build", "test", "run"}},
      {"xcodebuild", {"build", "xcode", "test", "scheme", "simulator"}},
      {"swift", {"swift", "build", "test", "package"}},
      {"python", {"python", "test", "pip", "venv"}},
      {"python3", {"python", "test", "pip", "venv"}},
      {"pytest", {"python", "test", "pytest"}},
      {"pip", {"python", "pip", "install"}},
      {"make", {"make", "build", "test"}},
      {"ssh", {"ssh", "host", "remote", "connection"}},
      {"mosh", {"ssh", "host", "remote", "connection"}},
      {"tmux", {"tmux", "pane", "session", "split"}},
      {"go", {"go", "build", "test", "run"}},
      {"terraform", {"terraform", "plan", "apply", "infra"}},
      {"gh", {"git", "pr", "github", "issue"}},
      {"claude", {"agent", "claude", "prompt", "session"}},
  };
  return table;
}

const PaletteActivityInference::Words& PaletteActivityInference::failureTokens() {
  static const Words words{"fix", "error", "agent", "retry", "explain"};
  return words;
}

const PaletteActivityInference::Words& PaletteActivityInference::agentReplyTokens() {
  static const Words words{"agent", "stop", "generating", "approve"};
  return words;
}

std::set<std::string> PaletteActivityInference::currentTokens() {
  const std::chrono::steady_clock::time_point now = sources_.clock();
  // An age equal to cacheLifetime already counts as stale. The cache does not note which pane it
  // was computed for, so after a switch the earlier pane's words are returned until it runs out.
  // An empty set is cached like any other.
  if (cached_at_ && now - *cached_at_ < cacheLifetime) return cached_tokens_;
  cached_at_ = now;
  cached_tokens_ = computeTokens();
  return cached_tokens_;
}

std::set<std::string> PaletteActivityInference::computeTokens() const {
  std::set<std::string> tokens;
  const PlatformWindow* const window = frontTerminalWindow();
  if (window == nullptr) return tokens;
  const BaseTerminalController* const controller = BaseTerminalController::selectedTabController(*window);
  const std::shared_ptr<SurfaceViewModel> focused = controller != nullptr ? controller->focusedSurface() : nullptr;
  // Without a focused pane there is nothing to go on, not even the agent.
  if (focused == nullptr) return tokens;

  const std::vector<CommandRecord> records = history().records(focused->id, static_cast<std::int64_t>(recordsRead));
  const auto& table = commandWordTokens();
  for (const CommandRecord& record : records) {
    // A record without command text adds no words here, but as the last record it still counts in
    // the failure check below.
    if (!record.command) continue;
    // Only the first word is looked up, and it must match whole: "sudo git push" and "/usr/bin/git
    // push" add nothing.
    if (const auto found = table.find(firstWord(*record.command)); found != table.end()) addAll(tokens, found->second);
  }
  // The last record alone decides: exit codes 1 then 0 add no failure words, while 0 then 1 add
  // them. The check for empty must come first, as back() needs an element.
  if (!records.empty() && records.back().exitCode != 0) addAll(tokens, failureTokens());

  // The agent is looked up by window, not by pane, and a window may have none.
  const AgentManager* const agent = agents().manager(*window);
  if (agent != nullptr && agent->isStreaming()) addAll(tokens, agentReplyTokens());
  return tokens;
}

const CommandHistoryStore& PaletteActivityInference::history() const {
  return sources_.history != nullptr ? *sources_.history : CommandHistoryStore::shared();
}

const AgentManagerRegistry& PaletteActivityInference::agents() const {
  return sources_.agents != nullptr ? *sources_.agents : AgentManagerRegistry::shared();
}

}  // namespace vorlix
