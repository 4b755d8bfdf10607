#include "agent/providers/OllamaContextFit.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

#include <fmt/core.h>

#include "agent/providers/CompactionPreamble.h"
#include "base/AgentJSONValue.h"
#include "base/LocalNumber.h"

namespace vorlix {

namespace {

using json = nlohmann::json;

constexpr std::size_t fitRewriteThreshold = 512;

std::int64_t fitMessageSize(const json& message) {
  const auto data = jsonDataLenient(message);
  return data ? static_cast<std::int64_t>(data->size()) : 0;
}

bool fitHasRole(const json& message, std::string_view role) {
  if (!message.is_object()) return false;
  const auto found = message.find("role");
  return found != message.end() && found->is_string() && found->get_ref<const std::string&>() == role;
}

// The byte count of a text content long enough to be left out.
std::optional<std::size_t> fitLongContent(const json& message) {
  if (!message.is_object()) return std::nullopt;
  const auto content = message.find("content");
  if (content == message.end() || !content->is_string()) return std::nullopt;
  const std::size_t bytes = content->get_ref<const std::string&>().size();
  if (bytes <= fitRewriteThreshold) return std::nullopt;
  return bytes;
}

std::string toolPlaceholder(std::size_t bytes) {
  return fmt::format(
      "[Tool output left out of this request to fit the model's context window ({} bytes). Run the tool again if "
      "it's still needed.]",
      bytes);
}

std::string messagePlaceholder(std::size_t bytes) {
  return fmt::format("[An earlier message ({} bytes) was left out of this request to fit the model's context window.]",
                     bytes);
}

std::string summaryPlaceholder(std::size_t bytes) {
  return fmt::format(
      "[The compacted summary of this chat ({} bytes) was left out of this request to fit the model's context "
      "window.]",
      bytes);
}

// The request being cut: its messages with one size and mark each.
struct FitWork {
  std::vector<json> messages;
  std::vector<std::int64_t> sizes;
  std::vector<std::optional<OllamaContextFit::Edit>> marks;
  std::int64_t fixedBytes = 0;
  std::int64_t window = 0;
  std::int64_t total = 0;

  bool fits() const { return OllamaContextFit::estimatedTokens(total) + 1024 <= window; }

  void rewrite(std::size_t index, std::string content, OllamaContextFit::Edit mark) {
    messages[index]["content"] = std::move(content);
    const std::int64_t size = fitMessageSize(messages[index]);
    total += size - sizes[index];
    sizes[index] = size;
    marks[index] = mark;
  }

  void erase(std::size_t from, std::size_t to) {
    for (std::size_t index = from; index < to; ++index) total -= sizes[index];
    messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(from), messages.begin() + static_cast<std::ptrdiff_t>(to));
    sizes.erase(sizes.begin() + static_cast<std::ptrdiff_t>(from), sizes.begin() + static_cast<std::ptrdiff_t>(to));
    marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(from), marks.begin() + static_cast<std::ptrdiff_t>(to));
  }
};

struct FitPass {
  OllamaContextFit::Edit mark;
  std::array<std::string_view, 2> roles;
  std::string (*placeholder)(std::size_t);
  bool includesThisTurn;
};

constexpr std::array<FitPass, 2> fitPasses = {{
    {OllamaContextFit::Edit::toolResult, {"tool", "tool"}, toolPlaceholder, true},
    {OllamaContextFit::Edit::message, {"user", "assistant"}, messagePlaceholder, false},
}};

// Runs one pass over its candidates; true once the request fits.
bool runFitPass(FitWork& work, const FitPass& pass, const std::vector<std::size_t>& candidates) {
  for (const std::size_t index : candidates) {
    if (work.marks[index]) continue;
    const json& message = work.messages[index];
    if (!fitHasRole(message, pass.roles[0]) && !fitHasRole(message, pass.roles[1])) continue;
    const auto bytes = fitLongContent(message);
    if (!bytes) continue;
    work.rewrite(index, pass.placeholder(*bytes), pass.mark);
    if (work.fits()) return true;
  }
  return false;
}

OllamaContextFit::Outcome finishFit(FitWork& work, std::size_t first, std::size_t latest) {
  OllamaContextFit::Fitted fitted;
  for (const auto& mark : work.marks) {
    if (mark == OllamaContextFit::Edit::toolResult) ++fitted.toolResultsLeftOut;
    if (mark == OllamaContextFit::Edit::message) ++fitted.messagesShortened;
  }
  if (!OllamaContextFit::exceedsWindow(work.total, work.window)) {
    fitted.messages = std::move(work.messages);
    return fitted;
  }
  const std::int64_t system = first == 1 ? work.sizes[0] : 0;
  if (OllamaContextFit::exceedsWindow(work.fixedBytes + system, work.window)) {
    return OllamaContextFit::TooLarge{(work.fixedBytes + system) / 4 + 256, {OllamaContextFit::Overflow::Kind::fixedPart}};
  }
  bool includesToolResults = false;
  for (std::size_t index = latest; index < work.messages.size(); ++index) {
    includesToolResults = includesToolResults || !fitHasRole(work.messages[index], "user");
  }
  return OllamaContextFit::TooLarge{work.total / 4 + 256,
                                    {OllamaContextFit::Overflow::Kind::latestTurn, includesToolResults}};
}

std::string countPhrase(std::int64_t count, std::string_view singular, std::string_view plural) {
  return fmt::format("{} {}", count, count == 1 ? singular : plural);
}

}  // namespace

std::int64_t OllamaContextFit::estimatedTokens(std::int64_t bytes) {
  // ceil(bytes / 3.5) in integers.
  return (2 * std::max<std::int64_t>(bytes, 0) + 6) / 7 + 256;
}

bool OllamaContextFit::exceedsWindow(std::int64_t bytes, std::int64_t window) {
  return window < std::max<std::int64_t>(bytes, 0) / 4 + 1280;
}

OllamaContextFit::Outcome OllamaContextFit::fit(std::vector<json> messages, std::int64_t fixedBytes,
                                                std::int64_t window) {
  FitWork work{std::move(messages), {}, {}, fixedBytes, window, fixedBytes};
  const std::size_t count = work.messages.size();
  work.sizes.reserve(count);
  for (const json& message : work.messages) {
    work.sizes.push_back(fitMessageSize(message));
    work.total += work.sizes.back();
  }
  if (work.fits()) return Fitted{std::move(work.messages), 0, 0, 0};
  work.marks.assign(count, std::nullopt);

  const std::size_t first = count > 0 && fitHasRole(work.messages[0], "system") ? 1 : 0;
  std::size_t latest = count > 0 ? count - 1 : 0;
  for (std::size_t index = count; index-- > 0;) {
    if (fitHasRole(work.messages[index], "user")) {
      latest = index;
      break;
    }
  }
  latest = std::max(latest, first);
  std::vector<std::size_t> thisTurn;
  for (std::size_t index = count; index-- > 0;) {
    if (fitHasRole(work.messages[index], "assistant")) {
      for (std::size_t step = latest + 1; step < index; ++step) thisTurn.push_back(step);
      break;
    }
  }
  const std::size_t start =
      first < count && isCompactionPreamble(work.messages[first]) ? std::min(first + 2, latest) : first;

  std::vector<std::size_t> earlier;
  for (std::size_t index = start; index < latest; ++index) earlier.push_back(index);
  for (const FitPass& pass : fitPasses) {
    std::vector<std::size_t> candidates = earlier;
    if (pass.includesThisTurn) candidates.insert(candidates.end(), thisTurn.begin(), thisTurn.end());
    if (runFitPass(work, pass, candidates)) return finishFit(work, first, latest);
  }

  std::int64_t dropped = 0;
  while (start < latest && !work.fits()) {
    std::size_t next = start + 1;
    while (next < latest && !fitHasRole(work.messages[next], "user")) ++next;
    work.erase(start, next);
    dropped += static_cast<std::int64_t>(next - start);
    latest -= next - start;
  }

  for (std::size_t index = first; index < start && !work.fits(); ++index) {
    if (const auto bytes = fitLongContent(work.messages[index])) {
      work.rewrite(index, summaryPlaceholder(*bytes), Edit::message);
    }
  }

  Outcome outcome = finishFit(work, first, latest);
  if (auto* fitted = std::get_if<Fitted>(&outcome)) fitted->messagesDropped = dropped;
  return outcome;
}

std::string OllamaContextFit::tooLargeMessage(std::int64_t tokensNeeded, Overflow overflow, std::string_view model,
                                              std::int64_t window) {
  const std::string tokens = localNumber(static_cast<double>(tokensNeeded));
  const std::string held = localNumber(static_cast<double>(window));
  if (overflow.kind == Overflow::Kind::fixedPart) {
    return fmt::format(
        "{} holds about {} tokens, but this project's instructions and the agent's tools alone need about {}. "
        "Unpin files, shorten AGENT.md or the project's prompt addendum, narrow the tool allowlist, or switch to a "
        "model with a larger context window.",
        model, held, tokens);
  }
  const std::string_view opening = overflow.includesToolResults
                                       ? "Your latest message and this turn's tool results need"
                                       : "Your latest message needs";
  return fmt::format(
      "{} about {} tokens, but {} holds about {}. Shorten the message, or switch to a model with a larger context "
      "window.",
      opening, tokens, model, held);
}

std::string OllamaContextFit::requestTooLargeMessage(std::int64_t tokensNeeded, std::int64_t window,
                                                     std::string_view model) {
  return fmt::format(
      "This request needs about {} tokens, but {} holds at most {}. Start a new chat, or switch to a model with a "
      "larger context window.",
      localNumber(static_cast<double>(tokensNeeded)), model, localNumber(static_cast<double>(window)));
}

std::string OllamaContextFit::notice(std::int64_t toolResultsLeftOut, std::int64_t messagesShortened,
                                     std::int64_t messagesDropped, std::string_view model, std::int64_t window) {
  std::vector<std::string> parts;
  if (toolResultsLeftOut >= 1) parts.push_back(countPhrase(toolResultsLeftOut, "older tool result", "older tool results"));
  if (messagesShortened >= 1) {
    parts.push_back(countPhrase(messagesShortened, "long earlier message", "long earlier messages"));
  }
  if (messagesDropped >= 1) parts.push_back("the " + countPhrase(messagesDropped, "oldest message", "oldest messages"));
  std::string list = parts.empty() ? "nothing" : parts.back();
  if (parts.size() > 1) {
    std::string head = parts[0];
    for (std::size_t index = 1; index + 1 < parts.size(); ++index) head += ", " + parts[index];
    list = head + " and " + list;
  }
  return fmt::format(
      "To fit {}'s {}-token window, this request left out {}. Your transcript is unchanged — this is only what the "
      "model saw for this reply.",
      model, localNumber(static_cast<double>(window)), list);
}

std::string OllamaContextFit::meterNote(std::int64_t shortened, std::int64_t dropped) {
  const auto older = [](std::int64_t count) { return fmt::format("{} older message{}", count, count == 1 ? "" : "s"); };
  std::string note;
  if (dropped >= 1) note = older(dropped) + " left out";
  if (shortened >= 1) note += (note.empty() ? "" : ", ") + older(shortened) + " shortened";
  return note + " to fit";
}

namespace {

struct LastFitRecord {
  std::mutex lock;
  std::map<std::string, OllamaContextFit::LastFit, std::less<>> fits;
};

LastFitRecord& lastFitRecord() {
  static LastFitRecord record;
  return record;
}

}  // namespace

void OllamaContextFit::recordLastFit(std::int64_t toolResultsLeftOut, std::int64_t messagesShortened,
                                     std::int64_t messagesDropped, const std::string& model) {
  LastFitRecord& record = lastFitRecord();
  const std::scoped_lock guard(record.lock);
  record.fits[model] = LastFit{toolResultsLeftOut + messagesShortened, messagesDropped};
}

std::optional<OllamaContextFit::LastFit> OllamaContextFit::lastFit(const std::string& model) {
  LastFitRecord& record = lastFitRecord();
  const std::scoped_lock guard(record.lock);
  const auto found = record.fits.find(model);
  if (found == record.fits.end()) return std::nullopt;
  return found->second;
}

}  // namespace vorlix
