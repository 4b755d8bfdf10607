// vorlix-provider stream PROVIDER --model ID --request FILE [--endpoint URL] [--key-env NAME]
//                 [--service-base URL] [--cancel-after N] [--then FILE]
//                 [--provider-override openrouter|ollama] [--extra-header "Name: value"]...
//   One streamed turn: each event as {"event": CASE, ...}, each long retry
//   wait as {"retryNotice": TEXT}, then {"end": "finished"}, {"end": "error",
//   "error": E} or, once N events were read, the stream dropped and two
//   seconds passed, {"end": "canceled"}. --then runs a second request from
//   FILE afterwards, every "{{toolUse0}}" in it replaced by the first
//   stream's first tool call id.
// vorlix-provider once PROVIDER --model ID --system TEXT --user-file F --max-tokens N [the options
//                 of stream]
//   One side call: {"text": TEXT} or {"error": E}.
//
// PROVIDER is openai (the user's key from --key-env, posted to --endpoint or
// the default endpoint) or openai-managed (the device token from --key-env,
// posted to the service at --service-base). --provider-override makes the
// OpenRouter or local-server configuration of the same client, which sends
// the model id as given. The key is read from the environment, never from
// the command line, and never printed.

#include "vorlix-provider-stream.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "agent/model/AgentModel.h"
#include "agent/providers/OpenAIClient.h"
#include "base/FileDescriptor.h"
#include "base/testing/BlockingWait.h"
#include "net/RetryNotices.h"
#include "vorlix-provider-request.h"

namespace {

using namespace vorlix;

struct ClientOptions {
  std::string provider;
  std::string model;
  std::optional<std::string> endpoint;
  std::optional<std::string> keyEnv;
  std::optional<std::string> serviceBase;
  std::optional<AgentProviderID> providerOverride;
  std::map<std::string, std::string> extraHeaders;
  // The command's own options, by name.
  std::map<std::string, std::string> rest;
};

std::optional<std::string> readFileText(const std::string& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  return file.valid() ? readAll(file.get()) : std::nullopt;
}

// None for a misuse.
std::optional<ClientOptions> parseOptions(const std::vector<std::string_view>& options,
                                          std::initializer_list<std::string_view> own) {
  if (options.empty()) return std::nullopt;
  ClientOptions parsed;
  parsed.provider = std::string(options[0]);
  for (std::size_t i = 1; i < options.size(); i += 2) {
    if (i + 1 >= options.size()) return std::nullopt;
    const std::string_view option = options[i];
    const std::string value(options[i + 1]);
    if (option == "--model") {
      parsed.model = value;
    } else if (option == "--endpoint") {
      parsed.endpoint = value;
    } else if (option == "--key-env") {
      parsed.keyEnv = value;
    } else if (option == "--service-base") {
      parsed.serviceBase = value;
    } else if (option == "--provider-override") {
      if (value != "openrouter" && value != "ollama") return std::nullopt;
      parsed.providerOverride = AgentProviderID::fromRaw(value);
    } else if (option == "--extra-header") {
      const auto colon = value.find(':');
      if (colon == std::string::npos || colon == 0) return std::nullopt;
      const std::size_t start = std::min(value.find_first_not_of(' ', colon + 1), value.size());
      parsed.extraHeaders[value.substr(0, colon)] = value.substr(start);
    } else if (std::ranges::find(own, option) != own.end()) {
      parsed.rest[std::string(option)] = value;
    } else {
      return std::nullopt;
    }
  }
  if (parsed.model.empty()) return std::nullopt;
  return parsed;
}

std::string key(const ClientOptions& options) {
  const char* value = options.keyEnv ? std::getenv(options.keyEnv->c_str()) : nullptr;
  return value != nullptr ? std::string(value) : std::string();
}

AgentModel modelOf(const ClientOptions& options, const ProviderRequest* request) {
  AgentModel model = AgentModel::findForProvider(AgentProviderID::openai, options.model)
                         .value_or(AgentModel::synthesized(options.model, AgentProviderID::openai));
  if (request != nullptr && request->supportsVision) model.supportsVision = *request->supportsVision;
  if (request != nullptr && request->contextWindow) model.contextWindow = *request->contextWindow;
  return model;
}

// The client the options name; none for a provider this tool does not know.
std::unique_ptr<AgentLLMProvider> makeClient(const ClientOptions& options, const AgentModel& model,
                                             Defaults& defaults) {
  if (options.provider == "openai-managed") return OpenAIClient::managedClient(key(options), model, nullptr, &defaults);
  if (options.provider != "openai") return nullptr;
  return std::make_unique<OpenAIClient>(OpenAIClient::Configuration{
      .apiKey = key(options),
      .endpoint = options.endpoint.value_or(OpenAIClient::defaultEndpoint(defaults)),
      // The builders of these configurations send the model's id as given.
      .concreteModelOverride = options.providerOverride ? std::optional(model.rawValue) : std::nullopt,
      .providerOverride = options.providerOverride,
      .extraHeaders = options.extraHeaders,
      .owned = OwnedURLSession::make(nullptr),
      .source = AgentCredentialSource::userKey,
      .defaults = &defaults,
  });
}

const StreamingHTTP::RetryNoticeSink printedNotices{[](const std::string& text) { printLine({{"retryNotice", text}}); }};

// The stream is made in a task, whose retry-notice sink its producer takes;
// it is then read on this thread, waiting as long as the server takes.
std::unique_ptr<ProviderEventStream> startStream(AgentLLMProvider& client, const AgentModel& model,
                                                 const ProviderRequest& request, testing::ManualMainQueue& queue) {
  const auto start = [&]() -> Task<std::unique_ptr<ProviderEventStream>> {
    co_return std::make_unique<ProviderEventStream>(client.streamReply(
        model, request.system, request.tools, request.messages, request.maxTokens, request.thinkingBudget, false));
  };
  return testing::blockingWait(StreamingHTTP::noticeSink.withValue(printedNotices, start()), queue);
}

// One request's events and its end line; the id of its first tool call.
std::optional<std::string> runStream(std::unique_ptr<ProviderEventStream> stream, std::optional<long> cancelAfter) {
  std::optional<std::string> firstToolUse;
  for (long read = 0;; ++read) {
    if (cancelAfter && read >= *cancelAfter) {
      stream.reset();
      std::this_thread::sleep_for(std::chrono::seconds(2));
      printLine({{"end", "canceled"}});
      return firstToolUse;
    }
    ProviderEventStream::Next next = stream->next();
    if (!next) {
      printLine({{"end", "error"}, {"error", errorForm(next.error())}});
      return firstToolUse;
    }
    if (!*next) break;
    if (const auto* use = std::get_if<stream_event::ToolUse>(&**next); use != nullptr && !firstToolUse) {
      firstToolUse = use->id;
    }
    printLine(eventForm(**next));
  }
  printLine({{"end", "finished"}});
  return firstToolUse;
}

std::optional<ProviderRequest> requestFrom(const std::string& path, const std::optional<std::string>& toolUse0) {
  std::optional<std::string> text = readFileText(path);
  if (!text) return std::nullopt;
  for (std::size_t at = 0; toolUse0 && (at = text->find("{{toolUse0}}", at)) != std::string::npos;) {
    text->replace(at, 12, *toolUse0);
    at += toolUse0->size();
  }
  return readProviderRequest(*text);
}

}  // namespace

std::optional<int> streamCommand(const std::vector<std::string_view>& arguments) {
  const std::optional<ClientOptions> options = parseOptions(arguments, {"--request", "--cancel-after", "--then"});
  if (!options || !options->rest.contains("--request")) return std::nullopt;
  std::optional<ProviderRequest> request = requestFrom(options->rest.at("--request"), std::nullopt);
  if (!request) return std::nullopt;
  std::optional<long> cancelAfter;
  if (options->rest.contains("--cancel-after")) {
    cancelAfter = std::strtol(options->rest.at("--cancel-after").c_str(), nullptr, 10);
  }

  RunDefaults run(options->serviceBase);
  const AgentModel model = modelOf(*options, &*request);
  const std::unique_ptr<AgentLLMProvider> client = makeClient(*options, model, run.defaults());
  if (!client) return std::nullopt;
  const std::optional<std::string> firstToolUse =
      runStream(startStream(*client, model, *request, run.queue()), cancelAfter);
  if (!options->rest.contains("--then")) return 0;
  const std::optional<ProviderRequest> then = requestFrom(options->rest.at("--then"), firstToolUse);
  if (!then) return std::nullopt;
  runStream(startStream(*client, model, *then, run.queue()), std::nullopt);
  return 0;
}

std::optional<int> onceCommand(const std::vector<std::string_view>& arguments) {
  const std::optional<ClientOptions> options =
      parseOptions(arguments, {"--system", "--user-file", "--max-tokens"});
  if (!options || !options->rest.contains("--user-file") || !options->rest.contains("--max-tokens")) {
    return std::nullopt;
  }
  std::optional<std::string> user = readFileText(options->rest.at("--user-file"));
  if (!user) return std::nullopt;
  const std::string system = options->rest.contains("--system") ? options->rest.at("--system") : std::string();
  const int maxTokens = std::atoi(options->rest.at("--max-tokens").c_str());

  RunDefaults run(options->serviceBase);
  const AgentModel model = modelOf(*options, nullptr);
  const std::unique_ptr<AgentLLMProvider> client = makeClient(*options, model, run.defaults());
  if (!client) return std::nullopt;
  const auto result = testing::blockingWait(
      StreamingHTTP::noticeSink.withValue(printedNotices, client->sendOnce(model, system, std::move(*user), maxTokens)),
      run.queue());
  if (!result) return printLine({{"error", errorForm(result.error())}});
  return printLine({{"text", *result}});
}
