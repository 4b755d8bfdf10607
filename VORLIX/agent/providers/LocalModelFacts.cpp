/*
 * Asks an Ollama server for a model's metadata, reads the context windows and tool support out of
 * the JSON, and remembers the outcome. `modelInfo` is the centre: it consults the process-wide
 * cache, posts to `api/show` on a miss, stores the answer or the failure, and queues known facts
 * for the main thread. There `record` updates the published map only when something changed. The
 * readers of the reply treat a missing or malformed field as unknown, so one bad field does not
 * spoil the others. `refresh` takes the same path from a coroutine, with the blocking work moved
 * elsewhere.
 */
#include "agent/providers/LocalModelFacts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <thread>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "agent/providers/OllamaClient.h"
#include "base/AgentJSONValue.h"
#include "base/AsciiText.h"
#include "base/AwaitBlocking.h"
#include "base/MainQueue.h"
#include "net/CancelSignal.h"
#include "net/HTTPSession.h"
#include "net/ResponseBody.h"

namespace vorlix {

namespace {

using json = nlohmann::json;

// Serves both as the request's own timeout and as the limit of the timer that cancels the whole
// exchange.
constexpr double fetchDeadlineSeconds = 3;

// A JSON number's integer value, when it has one above zero.
std::optional<std::int64_t> positiveInteger(const json& value) {
  std::optional<std::int64_t> number;
  if (value.is_number_integer()) number = value.get<std::int64_t>();
  if (value.is_number_float()) number = static_cast<std::int64_t>(value.get<double>());
  if (number && *number > 0) return number;
  return std::nullopt;
}

// The key named after the declared architecture comes first; with "qwen3" that is
// "qwen3.context_length". If it is missing or unusable, the first key with the right ending
// decides alone, in the JSON object's sorted key order: "a.context_length" holding text gives none
// even when "b.context_length" holds 9.
std::optional<std::int64_t> maxWindowOf(const json& reply) {
  const auto info = reply.find("model_info");
  if (info == reply.end() || !info->is_object()) return std::nullopt;
  const auto architecture = info->find("general.architecture");
  if (architecture != info->end() && architecture->is_string()) {
    const auto window = info->find(architecture->get<std::string>() + ".context_length");
    if (window != info->end()) {
      if (const auto found = positiveInteger(*window)) return found;
    }
  }
  for (const auto& [key, value] : info->items()) {
    if (key.ends_with(".context_length")) return positiveInteger(value);
  }
  return std::nullopt;
}

bool isParameterLineBreak(UChar32 c) {
  return c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The lines of a parameters text, each split into its words.
std::vector<std::vector<std::string>> parameterLines(std::string_view text) {
  std::vector<std::vector<std::string>> lines(1);
  std::string word;
  const auto endWord = [&] {
    // The clear after the move matters, since a moved-from string has no specified content and the
    // next word is appended to it.
    if (!word.empty()) lines.back().push_back(std::move(word));
    word.clear();
  };
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t index = 0; index < length;) {
    const int32_t begin = index;
    UChar32 c = 0;
    // Moves `index` past one scalar and leaves `c` negative for ill-formed bytes. Those are
    // neither a break nor white space, so they stay in the word unchanged.
    U8_NEXT(bytes, index, length, c);
    // A "\r\n" pair ends two lines and leaves an empty one between them, which the caller skips
    // for having too few words.
    if (isParameterLineBreak(c)) {
      endWord();
      lines.emplace_back();
    } else if (u_isUWhiteSpace(c)) {
      endWord();
    } else {
      word.append(text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(index - begin)));
    }
  }
  endWord();
  return lines;
}

std::optional<std::int64_t> configuredWindowOf(const json& reply) {
  const auto parameters = reply.find("parameters");
  if (parameters == reply.end() || !parameters->is_string()) return std::nullopt;
  for (const auto& words : parameterLines(parameters->get_ref<const std::string&>())) {
    // A `num_ctx` line without a usable value does not end the search: "num_ctx 0" followed by
    // "num_ctx 4096" gives 4096. The first usable line wins.
    if (words.size() < 2 || words[0] != "num_ctx") continue;
    std::string_view digits = words[1];
    // `from_chars` does not accept a leading plus, so "+4096" needs it removed first.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole word must be a number: "16k" stops at the "k" and is refused, and a value too
    // large for 64 bits comes back as an error.
    if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty() && value > 0) return value;
  }
  return std::nullopt;
}

std::optional<bool> supportsToolsOf(const json& reply) {
  const auto capabilities = reply.find("capabilities");
  if (capabilities == reply.end() || !capabilities->is_array()) return std::nullopt;
  bool tools = false;
  for (const json& each : *capabilities) {
    // One entry that is not a string makes the whole list unreadable, so the answer is unknown and
    // not false, even if "tools" was already seen.
    if (!each.is_string()) return std::nullopt;
    tools = tools || each.get_ref<const std::string&>() == "tools";
  }
  return tools;
}

void publishModelFacts(std::string_view model, const OllamaModelInfo& info) {
  // The lambda owns a copy of the name because it runs later, when the caller's view may no longer
  // be valid.
  MainQueue::shared().post([model = std::string(model), info] { LocalModelFacts::shared().record(model, info); });
}

}  // namespace

OllamaModelInfoCache& OllamaModelInfoCache::shared() {
  static OllamaModelInfoCache cache;
  return cache;
}

std::string OllamaModelInfoCache::key(std::string_view endpoint, std::string_view model) {
  return std::string(endpoint) + "|" + OllamaClient::normalizedModelName(model);
}

std::optional<std::optional<OllamaModelInfo>> OllamaModelInfoCache::freshInfo(const std::string& key,
                                                                              Clock::time_point now) const {
  const std::scoped_lock guard(lock_);
  const auto found = entries_.find(key);
  if (found == entries_.end()) return std::nullopt;
  // Failures expire after 60 seconds and answers after 600, so a server that was down is asked
  // again soon. An entry whose age equals its limit is already stale.
  const Clock::duration limit = found->second.info ? goodFor : failureGoodFor;
  if (now - found->second.fetchedAt >= limit) return std::nullopt;
  // A remembered failure returns a present outer value holding an empty inner one, which the
  // caller must tell apart from a miss.
  return found->second.info;
}

void OllamaModelInfoCache::store(const std::string& key, std::optional<OllamaModelInfo> info,
                                 Clock::time_point fetchedAt) {
  const std::scoped_lock guard(lock_);
  entries_.insert_or_assign(key, Entry{std::move(info), fetchedAt});
}

OllamaModelInfo OllamaModelInfoCache::markToolsUnsupported(std::string_view endpoint, std::string_view model,
                                                           Clock::time_point now) {
  const std::string entryKey = key(endpoint, model);
  const std::scoped_lock guard(lock_);
  // Creates an empty entry for an unknown key. Known windows survive the mark, and the new time
  // stamp gives it a full lifetime of its own.
  Entry& entry = entries_[entryKey];
  OllamaModelInfo info = entry.info.value_or(OllamaModelInfo{});
  info.supportsTools = false;
  entry = Entry{info, now};
  return info;
}

std::optional<json> OllamaClient::fetchJSONObject(const std::string& url, const std::optional<json>& body,
                                                  HTTPSession& session) {
  HTTPRequest request;
  request.url = url;
  request.timeout = fetchDeadlineSeconds;
  if (body) {
    const auto data = jsonDataLenient(*body);
    if (!data) return std::nullopt;
    request.method = "POST";
    request.headers.set("Content-Type", "application/json");
    request.body = *data;
  }
  // The transport's silence limit is loose by seconds; the facts come
  // before every request, so the whole exchange gets a hard deadline.
  const CancelSignal deadline;
  const CancelSignal finished;
  // Declared after both signals, so at scope exit the thread is joined before the signals it
  // refers to are destroyed.
  const std::jthread timer([&] {
    if (finished.waitFor(fetchDeadlineSeconds)) deadline.cancel();
  });
  // The returns inside this lambda leave only the lambda, so a failed request still reaches the
  // cancel of `finished` below.
  const auto text = [&]() -> std::optional<std::string> {
    auto reply = session.send(request, ByteStream::kDefaultBound, &deadline);
    if (!reply || !reply->response.isHTTP || reply->response.status != 200) return std::nullopt;
    auto body = StreamingHTTP::collectBody(reply->body);
    return body ? std::optional(std::move(*body)) : std::nullopt;
  }();
  // Wakes the timer early. Without it, joining the thread on return would hold the caller for the
  // rest of the three seconds.
  finished.cancel();
  if (!text) return std::nullopt;
  // With exceptions turned off, bad JSON comes back as a discarded value. Valid JSON that is not
  // an object, such as `[1]`, is refused as well.
  json parsed = json::parse(*text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

OllamaModelInfo OllamaClient::modelInfoFromShow(const json& reply) {
  return {maxWindowOf(reply), configuredWindowOf(reply), supportsToolsOf(reply)};
}

std::optional<OllamaModelInfo> OllamaClient::showModel(std::string_view base, std::string_view model,
                                                       HTTPSession& session) {
  const auto reply =
      fetchJSONObject(requestURL(base, "api/show"), json::object({{"model", std::string(model)}}), session);
  if (!reply) return std::nullopt;
  return modelInfoFromShow(*reply);
}

std::optional<OllamaModelInfo> OllamaClient::modelInfo(std::string_view base, std::string_view model,
                                                       HTTPSession& session,
                                                       OllamaModelInfoCache::Clock::time_point now) {
  OllamaModelInfoCache& cache = OllamaModelInfoCache::shared();
  const std::string key = OllamaModelInfoCache::key(base, model);
  std::optional<OllamaModelInfo> info;
  if (auto cached = cache.freshInfo(key, now)) {
    info = std::move(*cached);
  } else {
    info = showModel(base, model, session);
    // Failures are stored too, and the stamp is the time passed in, so an entry's age counts from
    // before the request.
    cache.store(key, info, now);
  }
  // Cached answers are published again as well; `record` drops those that change nothing.
  if (info) publishModelFacts(model, *info);
  return info;
}

std::optional<std::int64_t> OllamaClient::parseLoadedContextLength(const json& reply, std::string_view model) {
  const auto models = reply.find("models");
  if (models == reply.end() || !models->is_array()) return std::nullopt;
  const std::string wanted = normalizedModelName(model);
  for (const json& entry : *models) {
    if (!entry.is_object()) continue;
    const bool matches = std::ranges::any_of(std::array{"name", "model"}, [&](const char* member) {
      const auto name = entry.find(member);
      return name != entry.end() && name->is_string() && normalizedModelName(name->get_ref<const std::string&>()) == wanted;
    });
    if (!matches) continue;
    // The first matching entry settles the result, even when its length is missing or zero; later
    // entries of the same name are not tried.
    const auto length = entry.find("context_length");
    return length == entry.end() ? std::nullopt : positiveInteger(*length);
  }
  return std::nullopt;
}

LocalModelFacts& LocalModelFacts::shared() {
  static LocalModelFacts facts;
  return facts;
}

void LocalModelFacts::record(std::string_view model, const OllamaModelInfo& info) {
  const std::string name = OllamaClient::normalizedModelName(model);
  // The configured window is left out, so a change in it alone does not alter the published entry.
  const Entry entry{info.maxWindow, info.supportsTools};
  const auto found = entries.get().find(name);
  if (found != entries.get().end() && found->second == entry) return;
  Entries changed = entries.get();
  changed.insert_or_assign(name, entry);
  entries.set(std::move(changed));
}

Task<void> LocalModelFacts::refresh(std::string model, std::string endpoint) {
  const std::string_view trimmed = trimmedWhiteSpace(model);
  if (trimmed.empty()) co_return;
  const auto resolved = OllamaClient::resolveEndpoint(endpoint);
  if (resolved.isOpenAICompat) co_return;
  const std::string name(trimmed);
  // Captures locals by reference, which works because they live in the coroutine's frame while it
  // awaits the call. The result can be dropped since `modelInfo` publishes what it learns.
  const std::function<void()> lookUp = [&] { OllamaClient::modelInfo(resolved.resolvedEndpoint, name, *HTTPSession::shared()); };
  co_await awaitBlocking(Qos::utility, lookUp);
}

}  // namespace vorlix
