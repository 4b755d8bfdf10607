// vorlix-provider stream PROVIDER --endpoint URL --model ID --request FILE [--key-env NAME]
//                        [--service-base URL] [--cancel-after N] [--then FILE]
//                        [--provider-override openrouter|ollama] [--extra-header "Name: value"]...
//   one streamed turn of the request file (see vorlix-provider-request.h):
//   {"event": CASE, ...} for each event, {"retryNotice": TEXT} for each long
//   wait, then {"end": "finished"}, {"end": "error", "error": E} or, after
//   N events, {"end": "canceled"} once the stream was dropped and two seconds
//   passed. --then runs a second request in the same process after the first
//   ends, every "{{toolUse0}}" in its file replaced by the id of the first
//   stream's first tool call; its events and end line follow.
// vorlix-provider once PROVIDER --endpoint URL --model ID --system TEXT --user-file F
//                      --max-tokens N [--key-env NAME] [--service-base URL]
//                      [--provider-override openrouter|ollama] [--extra-header "Name: value"]...
//   one side call: {"text": TEXT} or {"error": E}.
//
// PROVIDER: anthropic (the key from --key-env in "x-api-key"),
// anthropic-managed (the device token from --key-env, posted under
// --service-base; --endpoint is not used), gemini (the key from --key-env
// in "x-goog-api-key"; --endpoint is the base address, ending in "/"),
// openai (the key from --key-env as the bearer; --endpoint is the whole
// chat-completions address, its setting's when not given) or openai-managed
// (as anthropic-managed). Only openai takes --provider-override, which makes
// the OpenRouter or local-server configuration of its client, sending the
// model id as given, and --extra-header, added to every request, an
// "Authorization" among them replacing the bearer. The key is never printed.

#include "vorlix-provider-stream.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "agent/providers/AnthropicClient.h"
#include "agent/providers/GeminiClient.h"
#include "agent/providers/OpenAIClient.h"
#include "base/testing/BlockingWait.h"
#include "net/RetryNotices.h"
#include "net/ServiceAddresses.h"
#include "vorlix-provider-output.h"
#include "vorlix-provider-request.h"

namespace {

using namespace vorlix;

struct Options {
  std::string provider;
  // In the order given; a name given twice keeps both.
  std::multimap<std::string, std::string, std::less<>> values;

  std::vector<std::string> all(std::string_view name) const {
    const auto [first, last] = values.equal_range(name);
    std::vector<std::string> given;
    for (auto at = first; at != last; ++at) given.push_back(at->second);
    return given;
  }
  // The last one given.
  std::optional<std::string> value(std::string_view name) const {
    std::vector<std::string> given = all(name);
    return given.empty() ? std::nullopt : std::optional(std::move(given.back()));
  }
  std::optional<int> integer(std::string_view name) const {
    const auto text = value(name);
    if (!text) return std::nullopt;
    try {
      return std::stoi(*text);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
};

// "PROVIDER --name value ..." with only the names given; none for a misuse.
std::optional<Options> parsed(const std::vector<std::string_view>& args,
                              std::initializer_list<std::string_view> names) {
  if (args.empty() || args.front().starts_with("--")) return std::nullopt;
  Options options{std::string(args.front()), {}};
  for (std::size_t i = 1; i < args.size(); i += 2) {
    if (i + 1 >= args.size() || std::ranges::find(names, args[i]) == names.end()) return std::nullopt;
    options.values.emplace(std::string(args[i]), std::string(args[i + 1]));
  }
  return options;
}

std::optional<std::string> fileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The client a provider's name stands for, with the key, the model and the addresses of the run.
struct ClientKind {
  std::string_view name;
  AgentProviderID provider;
  std::function<std::unique_ptr<AgentLLMProvider>(const Options&, std::string key, const AgentModel&, Defaults&)>
      make;
  // Takes --provider-override and --extra-header.
  bool configurable = false;
};

std::unique_ptr<AgentLLMProvider> anthropic(const Options& options, std::string key, const AgentModel&,
                                            Defaults& settings) {
  const auto endpoint = options.value("--endpoint");
  if (!endpoint) return nullptr;
  return std::make_unique<AnthropicClient>(std::move(key), *endpoint, false, AgentCredentialSource::userKey,
                                           OwnedURLSession::make(nullptr), &settings);
}

std::unique_ptr<AgentLLMProvider> anthropicManaged(const Options& options, std::string key, const AgentModel&,
                                                   Defaults& settings) {
  if (!options.value("--service-base")) return nullptr;
  return AnthropicClient::managedClient(std::move(key), nullptr, &settings);
}

// The endpoint is the base address, given as its setting.
std::unique_ptr<AgentLLMProvider> gemini(const Options& options, std::string key, const AgentModel&,
                                         Defaults& settings) {
  const auto endpoint = options.value("--endpoint");
  if (!endpoint) return nullptr;
  settings.set(std::string(ServiceAddresses::gemini.defaultsKey), *endpoint);
  return std::make_unique<GeminiClient>(std::move(key), nullptr, &settings);
}

std::unique_ptr<AgentLLMProvider> openai(const Options& options, std::string key, const AgentModel& model,
                                         Defaults& settings) {
  std::optional<AgentProviderID> providerOverride;
  if (const auto name = options.value("--provider-override")) {
    if (*name != "openrouter" && *name != "ollama") return nullptr;
    providerOverride = AgentProviderID::fromRaw(*name);
  }
  std::map<std::string, std::string> extraHeaders;
  for (const std::string& given : options.all("--extra-header")) {
    const auto field = headerField(given);
    if (!field) return nullptr;
    extraHeaders[field->name] = field->value;
  }
  return std::make_unique<OpenAIClient>(OpenAIClient::Configuration{
      .apiKey = std::move(key),
      .endpoint = options.value("--endpoint").value_or(OpenAIClient::defaultEndpoint(settings)),
      // The builders of these configurations send the model's id as given.
      .concreteModelOverride = providerOverride ? std::optional(model.rawValue) : std::nullopt,
      .providerOverride = providerOverride,
      .extraHeaders = std::move(extraHeaders),
      .owned = OwnedURLSession::make(nullptr),
      .source = AgentCredentialSource::userKey,
      .defaults = &settings,
      .serviceBaseURL = std::nullopt,
  });
}

std::unique_ptr<AgentLLMProvider> openaiManaged(const Options& options, std::string key, const AgentModel& model,
                                                Defaults& settings) {
  if (!options.value("--service-base")) return nullptr;
  return OpenAIClient::managedClient(std::move(key), model, nullptr, &settings);
}

const ClientKind kClients[] = {
    {"anthropic", AgentProviderID::anthropic, anthropic},
    {"anthropic-managed", AgentProviderID::anthropic, anthropicManaged},
    {"gemini", AgentProviderID::gemini, gemini},
    {"openai", AgentProviderID::openai, openai, true},
    {"openai-managed", AgentProviderID::openai, openaiManaged},
};

struct Run {
  std::unique_ptr<RunSettings> settings;
  std::unique_ptr<AgentLLMProvider> client;
  AgentModel model;
};

std::optional<Run> started(const Options& options) {
  const auto kind = std::ranges::find(kClients, options.provider, &ClientKind::name);
  const auto modelID = options.value("--model");
  if (kind == std::end(kClients) || !modelID) return std::nullopt;
  if (!kind->configurable && (options.value("--provider-override") || options.value("--extra-header"))) {
    return std::nullopt;
  }
  std::string key;
  if (const auto variable = options.value("--key-env")) {
    if (const char* value = ::getenv(variable->c_str())) key = value;
  }
  Run run{std::make_unique<RunSettings>(options.value("--service-base")), nullptr,
          AgentModel::findForProvider(kind->provider, *modelID)
              .value_or(AgentModel::synthesized(*modelID, kind->provider))};
  run.client = kind->make(options, std::move(key), run.model, run.settings->defaults());
  if (!run.client) return std::nullopt;
  return run;
}

// One streamed turn to its end line; the id of its first tool call, if any.
std::optional<std::string> streamOnce(Run& run, const ProviderRequest& request, std::optional<int> cancelAfter) {
  const StreamingHTTP::RetryNoticeSink sink{[](const std::string& text) { answer({{"retryNotice", text}}); }};
  std::optional<ProviderEventStream> stream;
  const auto start = [&]() -> Task<void> {
    stream.emplace(run.client->streamReply(request.applied(run.model), request.blocks, request.tools, request.messages,
                                           request.maxTokens, request.thinkingBudget.value_or(0),
                                           !request.thinkingBudget));
    co_return;
  };
  testing::blockingWait(StreamingHTTP::noticeSink.withValue(sink, start()), run.settings->queue);

  std::optional<std::string> firstToolUse;
  for (int events = 0;; ++events) {
    if (cancelAfter && events >= *cancelAfter) {
      stream.reset();
      std::this_thread::sleep_for(std::chrono::seconds(2));
      answer({{"end", "canceled"}});
      return firstToolUse;
    }
    auto next = stream->next();
    if (!next) {
      answer({{"end", "error"}, {"error", errorForm(next.error())}});
      return firstToolUse;
    }
    if (!*next) break;
    if (const auto* call = std::get_if<stream_event::ToolUse>(&**next); call != nullptr && !firstToolUse) {
      firstToolUse = call->id;
    }
    answer(eventJSON(**next));
  }
  answer({{"end", "finished"}});
  return firstToolUse;
}

std::optional<ProviderRequest> requestFrom(const std::string& path, const std::optional<std::string>& toolUse0) {
  std::optional<std::string> text = fileText(path);
  if (!text) return std::nullopt;
  for (std::size_t at; (at = text->find("{{toolUse0}}")) != std::string::npos;) {
    text->replace(at, 12, toolUse0.value_or(""));
  }
  try {
    return ProviderRequest::fromJSON(nlohmann::json::parse(*text));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorlix-provider: %s: %s\n", path.c_str(), error.what());
    return std::nullopt;
  }
}

}  // namespace

std::optional<int> streamCommand(const std::vector<std::string_view>& args) {
  const auto options =
      parsed(args, {"--endpoint", "--model", "--request", "--key-env", "--service-base", "--cancel-after", "--then",
                    "--provider-override", "--extra-header"});
  if (!options || !options->value("--request")) return std::nullopt;
  const std::optional<int> cancelAfter = options->integer("--cancel-after");
  if (options->value("--cancel-after") && (!cancelAfter || *cancelAfter < 0)) return std::nullopt;
  const auto first = requestFrom(*options->value("--request"), std::nullopt);
  if (!first) return std::nullopt;
  std::optional<Run> run = started(*options);
  if (!run) return std::nullopt;
  const std::optional<std::string> toolUse0 = streamOnce(*run, *first, cancelAfter);
  if (const auto then = options->value("--then")) {
    const auto second = requestFrom(*then, toolUse0);
    if (!second) return std::nullopt;
    streamOnce(*run, *second, std::nullopt);
  }
  return 0;
}

std::optional<int> onceCommand(const std::vector<std::string_view>& args) {
  const auto options =
      parsed(args, {"--endpoint", "--model", "--system", "--user-file", "--max-tokens", "--key-env", "--service-base",
                    "--provider-override", "--extra-header"});
  if (!options || !options->value("--system") || !options->value("--user-file")) return std::nullopt;
  const std::optional<int> maxTokens = options->integer("--max-tokens");
  const std::optional<std::string> user = fileText(*options->value("--user-file"));
  if (!maxTokens || !user) return std::nullopt;
  std::optional<Run> run = started(*options);
  if (!run) return std::nullopt;
  const auto reply = testing::blockingWait(
      run->client->sendOnce(run->model, *options->value("--system"), *user, *maxTokens), run->settings->queue);
  if (!reply) return answer({{"error", errorForm(reply.error())}});
  return answer({{"text", *reply}});
}
