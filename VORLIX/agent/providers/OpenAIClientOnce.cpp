// Side calls that want one text back: a request without streaming, with a
// floor on the output limit and a low reasoning effort for OpenAI's own
// reasoning models, which otherwise may spend the whole limit thinking.

#include <algorithm>
#include <array>
#include <utility>

#include "agent/model/AgentModel.h"
#include "agent/providers/OpenAIClient.h"
#include "agent/providers/RequireOK.h"
#include "base/AwaitBlocking.h"
#include "base/TaskLocalsSnapshot.h"
#include "base/TextCase.h"
#include "base/TrimmedText.h"
#include "net/CancelSignal.h"
#include "net/ResponseBody.h"
#include "net/StreamingHTTP.h"

namespace vorlix {

// Named rather than anonymous: the module compiles its files together.
namespace openai_once {

using nlohmann::json;

// Builds one chat-completions request, sends it from a worker and turns the JSON reply into a
// string or a typed failure. sendOnce passes its arguments to a coroutine, which waits for
// sendOnceWith on the worker; that runs oneShotRequest, the HTTP exchange and decodeOneShotReply
// in turn and stops at the first step that fails. The model tests shape the body. The small JSON
// readers answer null or nullopt for a shape they don't expect, so the decoder can chain them
// without checks of its own.
constexpr int kReasoningFloor = 4096;

bool startsWithAny(std::string_view text, std::span<const std::string_view> prefixes) {
  return std::ranges::any_of(prefixes, [text](std::string_view prefix) { return text.starts_with(prefix); });
}

// The pointer aims into the caller's reply, so it is good only while that object lives unchanged.
// Choices after the first are ignored.
const json* firstChoice(const json& reply) {
  if (!reply.is_object()) return nullptr;
  const auto choices = reply.find("choices");
  if (choices == reply.end() || !choices->is_array() || choices->empty() || !choices->front().is_object()) {
    return nullptr;
  }
  return &choices->front();
}

// Takes the null of firstChoice as it comes. A content of JSON null counts as absent, while an
// empty string comes back as text; the last two returns of decodeOneShotReply rest on that
// difference.
std::optional<std::string> replyContent(const json* choice) {
  if (choice == nullptr) return std::nullopt;
  const auto message = choice->find("message");
  if (message == choice->end() || !message->is_object()) return std::nullopt;
  const auto content = message->find("content");
  if (content == message->end() || !content->is_string()) return std::nullopt;
  return content->get<std::string>();
}

std::optional<std::string> finishReason(const json* choice) {
  if (choice == nullptr) return std::nullopt;
  const auto reason = choice->find("finish_reason");
  if (reason == choice->end() || !reason->is_string()) return std::nullopt;
  return reason->get<std::string>();
}

}  // namespace openai_once

// Works on the lower-cased id, so "O4-MINI" matches. The prefix has to open the id: "openai/o3"
// would not match.
bool OpenAIClient::isReasoningModel(std::string_view id) {
  static constexpr std::array<std::string_view, 4> prefixes = {"gpt-5", "o1", "o3", "o4"};
  return openai_once::startsWithAny(lowercased(id), prefixes);
}

// Narrower than isReasoningModel. An id such as "o1-preview" is a reasoning model there but is
// refused here by the gpt-5 test, so it gets the floor without an effort key.
bool OpenAIClient::acceptsLowEffort(std::string_view id) {
  const std::string lower = lowercased(id);
  static constexpr std::array<std::string_view, 2> oSeries = {"o3", "o4"};
  if (openai_once::startsWithAny(lower, oSeries)) return true;
  if (!lower.starts_with("gpt-5")) return false;
  // "gpt-5.2-pro" slips past the "gpt-5-pro" prefix and is caught by its ending; "-pro-" catches
  // the same word with more text after it.
  return !(lower.contains("-chat") || lower.starts_with("gpt-5-pro") || lower.contains("-pro-") ||
           lower.ends_with("-pro"));
}

std::expected<HTTPRequest, AgentError> OpenAIClient::oneShotRequest(const Configuration& configuration,
                                                                    const AgentModel& model, std::string_view system,
                                                                    std::string_view user, int maxOutputTokens) {
  // The override replaces the id both in the body and in the reasoning tests below.
  const std::string id = configuration.concreteModelOverride.value_or(model.rawValue);
  const bool local = configuration.providerOverride == AgentProviderID::ollama;
  using nlohmann::json;
  const json messages = json::array({json::object({{"role", "system"}, {"content", system}}),
                                     json::object({{"role", "user"}, {"content", user}})});
  // The limit goes under one key or the other, never both; an ollama override selects
  // "max_tokens".
  json body = json::object(
      {{"model", id}, {local ? "max_tokens" : "max_completion_tokens", maxOutputTokens}, {"messages", messages}});
  // OpenRouter and local servers pass ids of other makers' models.
  if (!configuration.providerOverride && isReasoningModel(id)) {
    if (acceptsLowEffort(id)) body["reasoning_effort"] = "low";
    // Overwrites the limit set above: 1000 becomes 4096, while 8000 stays. The key is the right
    // one here because a configuration with a provider override, ollama included, doesn't enter
    // this branch.
    body["max_completion_tokens"] = std::max(maxOutputTokens, openai_once::kReasoningFloor);
  }
  return jsonPost(configuration, body, false);
}

// Usable text wins over the finish reason, so a nonempty answer that was cut off with "length"
// still counts as a success. The reason is consulted only to explain a reply without such text.
std::expected<std::string, AgentFailure> OpenAIClient::decodeOneShotReply(std::string_view data) {
  nlohmann::json reply;
  try {
    reply = nlohmann::json::parse(data);
  } catch (const nlohmann::json::parse_error& error) {
    return std::unexpected(AgentFailure(AgentFailure::Other{"nlohmann::json::parse_error", error.what()}));
  }
  const nlohmann::json* choice = openai_once::firstChoice(reply);
  std::optional<std::string> content = openai_once::replyContent(choice);
  // Trimming is just the test; the text is returned with its outer whitespace.
  if (content && trimmedNonEmpty(*content)) return std::move(*content);
  const std::optional<std::string> reason = openai_once::finishReason(choice);
  if (reason) {
    const CanonicalStopReason stop = CanonicalStopReason::fromOpenAI(*reason);
    if (stop.value() == CanonicalStopReason::other) {
      return std::unexpected(AgentError(AgentError::Other{CanonicalStopReason::noticeText(*reason)}));
    }
    if (stop.value() == CanonicalStopReason::maxTokens) {
      return std::unexpected(
          AgentError(AgentError::Other{"The model used its whole output budget before writing any text (length)."}));
    }
  }
  // Reached by blank text whose reason is absent or an ordinary one: "   " with "stop" is returned
  // as it is, not as an error.
  if (content) return std::move(*content);
  return std::unexpected(AgentError(AgentError::Decoding{"OpenAI: missing content"}));
}

// Blocks the calling thread until the reply is read, which is why the coroutine below runs it on a
// worker. The pointer in cancel must outlive the call.
std::expected<std::string, AgentFailure> OpenAIClient::sendOnceWith(const Configuration& configuration,
                                                                    const AgentModel& model, std::string_view system,
                                                                    std::string_view user, int maxOutputTokens,
                                                                    const CancelSignal* cancel) {
  auto request = oneShotRequest(configuration, model, system, user, maxOutputTokens);
  if (!request) return std::unexpected(AgentFailure(std::move(request.error())));
  StreamingHTTP::BytesOptions options;
  options.label = "OpenAI";
  options.cancel = cancel;
  options.defaults = configuration.defaults;
  options.serviceBaseURL = configuration.serviceBaseURL;
  auto sent = StreamingHTTP::bytes(*request, *configuration.owned.session, options);
  if (!sent) return std::unexpected(AgentFailure::fromRequest(sent.error()));
  // Has to come before collectBody, since both take the same body: a refused status becomes an
  // error that carries the server's text.
  if (auto ok = StreamingHTTP::requireOK(sent->body, sent->response, "OpenAI"); !ok) {
    return std::unexpected(ok.error());
  }
  auto body = StreamingHTTP::collectBody(sent->body);
  if (!body) return std::unexpected(AgentFailure::from(body.error()));
  return decodeOneShotReply(*body);
}

namespace {

// Of internal linkage, so that its frame may hold the lambda. It keeps the
// fields of a client released while it runs; the locals carry the task's
// retry-notice sink to the worker.
Task<std::expected<std::string, AgentFailure>> openAISendOnceTask(
    std::shared_ptr<const OpenAIClient::Configuration> configuration, AgentModel model, std::string system,
    std::string user, int maxOutputTokens) {
  // Declared before the registration, so it is destroyed after it. The send lambda holds
  // references to these locals and to the parameters, and the frame keeps them alive across the
  // co_await.
  const CancelSignal cancel;
  // The path by which a cancelled task reaches the blocked worker: this signal is the one
  // sendOnceWith puts into the HTTP options.
  const CancelRegistration registration = TaskContext::current().onCancel([cancel] { cancel.cancel(); });
  const TaskLocalsSnapshot locals = TaskLocalsSnapshot::current();
  const auto send = [&] {
    return locals.run([&] {
      return OpenAIClient::sendOnceWith(*configuration, model, system, user, maxOutputTokens, &cancel);
    });
  };
  co_return co_await awaitBlocking(Qos::userInitiated, send);
}

}  // namespace

// Not a coroutine itself: it passes the configuration by value, so the returned task doesn't need
// this client.
Task<std::expected<std::string, AgentFailure>> OpenAIClient::sendOnce(AgentModel model, std::string system,
                                                                      std::string user, int maxOutputTokens) {
  return openAISendOnceTask(configuration_, std::move(model), std::move(system), std::move(user), maxOutputTokens);
}

}  // namespace vorlix
