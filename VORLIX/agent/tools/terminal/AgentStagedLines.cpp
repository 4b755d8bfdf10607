// The lines the agent typed into panes without Enter, checked when Enter
// would submit them, and the Enter that waits for long or multi-line text
// to land first. Process-wide, main thread only.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/core/TerminalPane.h"
#include "agent/safety/guards/AgentBranchGuard.h"
#include "agent/safety/guards/AgentCommandRules.h"
#include "agent/safety/guards/AgentDestructiveVerbs.h"
#include "agent/tools/AgentToolRunner.h"
#include "agent/tools/ToolInput.h"
#include "base/Task.h"
#include "base/TrimmedText.h"
#include "base/UserCharacters.h"
#include "base/Utf8.h"

namespace vorlix {
namespace {

using nlohmann::json;

constexpr std::size_t max_staged_characters = 16384;
// Counted in user characters; a text of exactly this many still gets its Enter at once, unless it
// holds a newline.
constexpr std::size_t long_text_characters = 200;
constexpr std::size_t quoted_line_characters = 200;
constexpr std::chrono::milliseconds deferred_enter_delay{250};
constexpr std::array<char32_t, 7> newline_scalars{0x0A, 0x0B, 0x0C, 0x0D, 0x85, 0x2028, 0x2029};

struct StagedLine {
  UUID paneId;
  std::string text;
};

// In the order the panes were first typed into; entries of closed panes
// stay, bounded by the panes ever typed into.
std::vector<StagedLine>& stagedLines() {
  static std::vector<StagedLine> lines;
  return lines;
}

// The iterator holds only until the next entry is added or erased.
std::vector<StagedLine>::iterator stagedLineOf(const UUID& paneId) {
  return std::ranges::find(stagedLines(), paneId, &StagedLine::paneId);
}

// An Enter that is still waiting. It shares ownership of the pane, so the pane lives at least
// until the Enter is sent. A pane has at most one entry, because scheduling flushes the former one
// first.
struct PendingEnter {
  UUID paneId;
  std::shared_ptr<TerminalPane> pane;
  std::uint64_t serial = 0;
  std::shared_ptr<TaskHandle<void>> task;
};

std::vector<PendingEnter>& pendingEnters() {
  static std::vector<PendingEnter> pending;
  return pending;
}

// Removes and gives the pane's pending Enter.
std::optional<PendingEnter> takePendingEnter(const UUID& paneId, std::optional<std::uint64_t> serial = std::nullopt) {
  std::vector<PendingEnter>& pending = pendingEnters();
  const auto found = std::ranges::find(pending, paneId, &PendingEnter::paneId);
  // A timer passes its own serial and so leaves a later Enter alone: if the timer of serial 1
  // wakes once serial 2 is pending, it takes nothing.
  if (found == pending.end() || (serial && found->serial != *serial)) return std::nullopt;
  // The entry leaves the list before anything is sent, so whoever takes it is the only one to
  // press this Enter.
  PendingEnter taken = std::move(*found);
  pending.erase(found);
  return taken;
}

// The parameters are values because a coroutine keeps copies of them across the wait, where
// references could dangle.
Task<void> pressEnterLater(UUID paneId, std::uint64_t serial) {
  // Cut short or not, a flush that came first took the entry already.
  co_await sleepFor(deferred_enter_delay);
  if (std::optional<PendingEnter> pending = takePendingEnter(paneId, serial)) pending->pane->send("", true);
}

// Looks at every scalar within one user character, since a carriage return followed by a line feed
// forms a single character of two scalars.
bool holdsNewline(std::string_view character) {
  for (std::size_t at = 0; at < character.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(character, at);
    if (std::ranges::find(newline_scalars, scalar.value) != newline_scalars.end()) return true;
    at += scalar.length;
  }
  return false;
}

// An absent member and one of another type both count as none, so odd arguments do not throw here.
std::optional<std::string> stringMember(const json& object, std::string_view key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? std::optional(found->get<std::string>()) : std::nullopt;
}

// Only a JSON true submits; the text "true" or the number 1 does not.
bool submits(const json& input) {
  const auto found = input.find("submit");
  return found != input.end() && found->is_boolean() && found->get<bool>();
}

// Whether terminal_press_key's key and mods are an Enter: Enter alone, or
// Control with J or M.
bool pressesEnter(const json& input) {
  const std::optional<std::string> key = stringMember(input, "key");
  if (!key) return false;
  // Mods are taken only from an array that holds nothing but strings; otherwise the key is judged
  // as if pressed without any.
  std::vector<std::string> mods;
  if (const auto found = input.find("mods"); found != input.end() && found->is_array() &&
                                             std::ranges::all_of(*found, [](const json& mod) { return mod.is_string(); })) {
    mods = found->get<std::vector<std::string>>();
  }
  const std::optional<TerminalKeySpec> spec = parseTerminalKeySpec(*key, mods);
  if (!spec) return false;
  if (spec->key == Input::Key::enter) return spec->mods.rawValue == 0;
  // To a terminal Control-J is a line feed and Control-M a carriage return. Control must be held;
  // further modifiers beside it change nothing, unlike for Enter itself.
  return (spec->key == Input::Key::j || spec->key == Input::Key::m) && (spec->mods.rawValue & Input::Mods::ctrl) != 0;
}

// The lines the call would submit; none for a call that submits nothing.
std::optional<std::vector<std::string>> submittedCandidates(std::string_view toolName, const json& input) {
  const std::optional<std::string> paneId = stringMember(input, "pane_id");
  if (toolName == "send_keys") {
    const std::optional<std::string> text = stringMember(input, "text");
    if (!submits(input) || !text) return std::nullopt;
    return AgentToolRunner::stagedLineCandidates(paneId, *text);
  }
  // A bare Enter adds no text, so the staged line as it stands is the candidate.
  if (toolName == "terminal_press_enter") return AgentToolRunner::stagedLineCandidates(paneId, "");
  if (toolName == "terminal_press_key") {
    if (!pressesEnter(input)) return std::nullopt;
    return AgentToolRunner::stagedLineCandidates(paneId, "");
  }
  if (toolName == "pane_type") {
    if (!submits(input)) return std::nullopt;
    // This tool names its pane under "to", and without a text it still submits what is staged,
    // whereas send_keys without one counts as submitting nothing.
    return AgentToolRunner::stagedLineCandidates(stringMember(input, "to"), stringMember(input, "text").value_or(""));
  }
  return std::nullopt;
}

// The label under which submitting the line is irreversible.
std::optional<std::string> irreversibleLabel(const std::string& line, const std::optional<UUID>& projectId) {
  // The line is dressed as the input of a send_keys call, because both checks below expect a tool
  // name with its JSON. The verb patterns come first; the branch guard is consulted only when none
  // matches.
  const std::string input = json::object({{"text", line}}).dump();
  if (std::optional<AgentDestructiveVerbs::Pattern> verb =
          AgentDestructiveVerbs::shared().firstMatch("send_keys", input, projectId, false)) {
    return std::move(verb->label);
  }
  if (!AgentBranchGuard::shared().holdsIrreversibleCommands()) return std::nullopt;
  const std::optional<std::string> command = AgentCommandRules::commandText("send_keys", input);
  return command ? AgentBranchGuard::irreversibleLabel(*command) : std::nullopt;
}

}  // namespace

void AgentToolRunner::appendStagedText(std::string_view text, const UUID& paneId) {
  const auto found = stagedLineOf(paneId);
  std::string line = (found == stagedLines().end() ? std::string() : found->text) + std::string(text);
  // A line never has more characters than bytes, so a byte count within the limit settles it
  // without counting. Beyond it the end of the line is kept and its start dropped.
  if (line.size() > max_staged_characters) line = std::string(lastUserCharacters(line, max_staged_characters));
  if (found == stagedLines().end()) {
    stagedLines().push_back({paneId, std::move(line)});
  } else {
    found->text = std::move(line);
  }
}

std::optional<std::string> AgentToolRunner::takeStagedLine(const UUID& paneId) {
  const auto found = stagedLineOf(paneId);
  if (found == stagedLines().end()) return std::nullopt;
  // Moved out first, as the erase destroys the entry.
  std::string line = std::move(found->text);
  stagedLines().erase(found);
  return line;
}

void AgentToolRunner::clearStagedLine(const UUID& paneId) { takeStagedLine(paneId); }

// Gives the refusal for a denied line, and none for a blank line, for one without a decision or
// for any verdict other than deny.
std::optional<std::string> AgentToolRunner::checkStagedLine(std::string_view line) {
  const std::string_view trimmed = trimming(line, isWhiteSpace);
  if (trimmed.empty()) return std::nullopt;
  const std::string input = json::object({{"text", std::string(trimmed)}}).dump();
  const std::optional<AgentCommandRules::Decision> decision =
      AgentCommandRules::shared().check("send_keys", input, std::nullopt);
  if (!decision || decision->verdict != AgentCommandRules::Verdict::deny) return std::nullopt;
  return decision->message + " The line staged in this pane was not submitted.";
}

// Stops at the first newline or at character 201, so a long text is not read to its end: 200 plain
// characters give false, 201 give true.
bool AgentToolRunner::needsDeferredEnter(std::string_view text) {
  UserCharacterReader characters(text);
  std::size_t count = 0;
  while (const std::optional<std::string_view> character = characters.next()) {
    if (holdsNewline(*character) || ++count > long_text_characters) return true;
  }
  return false;
}

void AgentToolRunner::scheduleDeferredEnter(std::shared_ptr<TerminalPane> pane) {
  static std::uint64_t serials = 0;
  // Read now, because the pane is moved into its entry below.
  const UUID paneId = pane->id();
  // An earlier Enter for this pane goes out at once, which keeps the two in order and the pane at
  // one entry.
  flushPendingEnter(paneId);
  const std::uint64_t serial = ++serials;
  // Spawned before its entry exists. That works because the task sleeps first and resumes on the
  // main queue, which this call occupies until it returns.
  auto task = std::make_shared<TaskHandle<void>>(spawn(pressEnterLater(paneId, serial), TaskContext(MainQueue::shared())));
  pendingEnters().push_back({paneId, std::move(pane), serial, std::move(task)});
}

void AgentToolRunner::flushPendingEnter(const UUID& paneId) {
  // Taking the entry, not the cancel, is what prevents a second Enter: a timer that wakes anyway
  // finds nothing under its serial.
  std::optional<PendingEnter> pending = takePendingEnter(paneId);
  if (!pending) return;
  if (pending->task) pending->task->cancel();
  pending->pane->send("", true);
}

std::vector<std::string> AgentToolRunner::stagedLineCandidates(const std::optional<std::string>& paneId,
                                                               std::string_view text) {
  // A valid pane id gives at most one candidate, the staged line with the text behind it: "git pu"
  // staged and "sh" typed give "git push".
  if (const std::optional<UUID> id = paneId ? UUID::fromString(*paneId) : std::nullopt) {
    const auto found = stagedLineOf(*id);
    std::string line = (found == stagedLines().end() ? std::string() : found->text) + std::string(text);
    return line.empty() ? std::vector<std::string>() : std::vector<std::string>{std::move(line)};
  }
  if (stagedLines().empty()) return text.empty() ? std::vector<std::string>() : std::vector<std::string>{std::string(text)};
  std::vector<std::string> lines;
  // Without a valid id the call could mean any pane, so the text is joined to each staged line;
  // two staged lines give two candidates.
  for (const StagedLine& staged : stagedLines()) lines.push_back(staged.text + std::string(text));
  return lines;
}

std::optional<std::string> AgentToolRunner::stagedLineTwoKeyReason(std::string_view toolName,
                                                                   std::string_view inputJSON,
                                                                   const std::optional<UUID>& projectId) {
  // With nothing staged the call's own text is not judged here, and its JSON is not even parsed.
  if (stagedLines().empty()) return std::nullopt;
  // The false turns a parse error into a discarded value instead of an exception, which is_object
  // then rejects along with arrays and plain values.
  const json input = json::parse(inputJSON, nullptr, false);
  if (!input.is_object()) return std::nullopt;
  const std::optional<std::vector<std::string>> candidates = submittedCandidates(toolName, input);
  if (!candidates) return std::nullopt;
  // The first irreversible candidate decides, and the reason quotes at most its first 200
  // characters.
  for (const std::string& line : *candidates) {
    if (const std::optional<std::string> label = irreversibleLabel(line, projectId)) {
      return "Enter submits the staged line `" + std::string(firstUserCharacters(line, quoted_line_characters)) +
             "`: " + *label + ".";
    }
  }
  return std::nullopt;
}

std::optional<std::string> AgentToolRunner::trackTypedText(std::string_view text, bool submit,
                                                           const std::vector<UUID>& paneIds) {
  if (!submit) {
    if (!text.empty()) {
      // Without Enter the text only collects, separately for each pane, until a later call submits
      // it.
      for (const UUID& paneId : paneIds) appendStagedText(text, paneId);
    }
    return std::nullopt;
  }
  for (const UUID& paneId : paneIds) {
    // The staged line is taken, not just read, so text from before this Enter does not count
    // toward the next line. The rules see the joined line, which catches a command typed in
    // pieces.
    if (std::optional<std::string> refusal = checkStagedLine(takeStagedLine(paneId).value_or("") + std::string(text))) {
      return refusal;
    }
  }
  return std::nullopt;
}

}  // namespace vorlix
