// vorlix-provider stream PROVIDER --endpoint URL --model ID --request FILE [--key-env NAME]
//                        [--service-base URL] [--cancel-after N] [--then FILE]
//   One streamed reply: a line per event, {"event": CASE, ...payload}, retry notices as
//   {"retryNotice": TEXT}, then {"end": "finished"}, {"end": "error", "error": E} or, once
//   N events were printed, the stream dropped and two seconds passed, {"end": "canceled"}.
//   --then runs the request of FILE next in the same process, every "{{toolUse0}}" in it
//   replaced by the id of the first reply's first tool call; its lines and end follow.
//
// vorlix-provider once PROVIDER --endpoint URL --model ID --system TEXT --user-file F
//                      --max-tokens N [--key-env NAME] [--service-base URL]
//   One side call: {"text": TEXT} or {"error": E}.
//
// PROVIDER: gemini, whose endpoint is its base address ending in "/". The key is read
// from the environment variable NAME, none without it. The request FILE is one object:
// "system": [{"text", "cacheable"}], "tools": [{"name", "description", "inputSchema",
// "loading"}], "messages": [{"role", "blocks"}] with blocks {"type": "text", "text"},
// {"type": "toolUse", "id", "name", "inputJSON"}, {"type": "toolResult", "toolUseId",
// "content", "isError", "imagePaths"}, {"type": "image", "path"}; "maxTokens", and
// optionally "thinkingBudget" and "supportsVision".

#include "vorlix-provider-stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "agent/model/AgentModel.h"
#include "agent/providers/AnthropicMessage.h"
#include "agent/providers/GeminiClient.h"
#include "base/Defaults.h"
#include "base/FileDescriptor.h"
#include "base/Overloaded.h"
#include "base/testing/BlockingWait.h"
#include "base/testing/ManualMainQueue.h"
#include "net/RetryNotices.h"
#include "net/ServiceAddresses.h"
#include "vorlix-provider.h"

namespace {

using nlohmann::json;
using namespace vorlix;

struct RunOptions {
  std::string provider;
  std::string endpoint;
  std::string model;
  std::string key;
  std::optional<std::string> serviceBase;
  // stream
  std::string requestFile;
  std::optional<int> cancelAfter;
  std::optional<std::string> thenFile;
  // once
  std::string system;
  std::string userFile;
  int maxTokens = 0;
};

using ProviderMaker = std::function<std::unique_ptr<AgentLLMProvider>(const RunOptions&, Defaults&)>;

struct ProviderEntry {
  std::string_view name;
  AgentProviderID id;
  ProviderMaker make;
};

const ProviderEntry kProviders[] = {
    {"gemini", AgentProviderID::gemini,
     [](const RunOptions& options, Defaults& defaults) -> std::unique_ptr<AgentLLMProvider> {
       defaults.set(std::string(ServiceAddresses::gemini.defaultsKey), options.endpoint);
       return std::make_unique<GeminiClient>(options.key, nullptr, &defaults);
     }},
};

const ProviderEntry* providerNamed(std::string_view name) {
  for (const ProviderEntry& entry : kProviders) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

std::optional<std::string> fileText(const std::string& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  return file.valid() ? readAll(file.get()) : std::nullopt;
}

std::optional<int> wholeNumber(std::string_view text) {
  try {
    std::size_t used = 0;
    const int value = std::stoi(std::string(text), &used);
    return used == text.size() ? std::optional<int>(value) : std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// PROVIDER then --name value pairs; none for a misuse.
std::optional<RunOptions> runOptions(const std::vector<std::string_view>& arguments, bool streamed) {
  if (arguments.empty() || providerNamed(arguments[0]) == nullptr) return std::nullopt;
  RunOptions options;
  options.provider = std::string(arguments[0]);
  std::optional<std::string> keyEnv;
  std::optional<int> maxTokens;
  for (std::size_t i = 1; i < arguments.size(); i += 2) {
    if (i + 1 >= arguments.size()) return std::nullopt;
    const std::string_view name = arguments[i];
    const std::string value(arguments[i + 1]);
    if (name == "--endpoint") {
      options.endpoint = value;
    } else if (name == "--model") {
      options.model = value;
    } else if (name == "--key-env") {
      keyEnv = value;
    } else if (name == "--service-base") {
      options.serviceBase = value;
    } else if (streamed && name == "--request") {
      options.requestFile = value;
    } else if (streamed && name == "--cancel-after") {
      options.cancelAfter = wholeNumber(value);
      if (!options.cancelAfter || *options.cancelAfter < 0) return std::nullopt;
    } else if (streamed && name == "--then") {
      options.thenFile = value;
    } else if (!streamed && name == "--system") {
      options.system = value;
    } else if (!streamed && name == "--user-file") {
      options.userFile = value;
    } else if (!streamed && name == "--max-tokens") {
      maxTokens = wholeNumber(value);
      if (!maxTokens) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (options.endpoint.empty() || options.model.empty()) return std::nullopt;
  if (streamed ? options.requestFile.empty() : (options.userFile.empty() || !maxTokens)) return std::nullopt;
  options.maxTokens = maxTokens.value_or(0);
  if (keyEnv) {
    const char* key = std::getenv(keyEnv->c_str());
    options.key = key != nullptr ? key : "";
  }
  return options;
}

struct StreamRequest {
  std::vector<LLMSystemBlock> system;
  std::vector<AnthropicToolDef> tools;
  std::vector<AnthropicMessage> messages;
  int maxTokens = 0;
  std::optional<int> thinkingBudget;
  std::optional<bool> supportsVision;
};

AnthropicContentBlock blockFrom(const json& block) {
  const std::string type = block.at("type").get<std::string>();
  if (type == "text") return AnthropicTextBlock{block.at("text").get<std::string>()};
  if (type == "toolUse") {
    return AnthropicToolUseBlock{block.at("id").get<std::string>(), block.at("name").get<std::string>(),
                                 block.value("inputJSON", std::string("{}")), std::nullopt};
  }
  if (type == "toolResult") {
    return AnthropicToolResultBlock{block.at("toolUseId").get<std::string>(), block.value("content", std::string()),
                                    block.value("isError", false),
                                    block.value("imagePaths", std::vector<std::string>())};
  }
  if (type == "image") return AnthropicImageBlock{block.at("path").get<std::string>()};
  throw std::invalid_argument("unknown block type " + type);
}

AnthropicToolDef::Loading loadingFrom(std::string_view name) {
  if (name == "deferred") return AnthropicToolDef::Loading::deferred;
  if (name == "deferredLoaded") return AnthropicToolDef::Loading::deferredLoaded;
  return AnthropicToolDef::Loading::eager;
}

// The request of the file's JSON text; none when it is not one.
std::optional<StreamRequest> streamRequest(const std::string& text) {
  try {
    const json file = json::parse(text);
    StreamRequest request;
    for (const json& block : file.value("system", json::array())) {
      request.system.push_back({block.at("text").get<std::string>(), block.value("cacheable", false), std::nullopt});
    }
    for (const json& tool : file.value("tools", json::array())) {
      request.tools.push_back({tool.at("name").get<std::string>(), tool.value("description", std::string()),
                               tool.value("inputSchema", json::object()),
                               loadingFrom(tool.value("loading", std::string("eager")))});
    }
    for (const json& message : file.value("messages", json::array())) {
      AnthropicMessage made;
      made.role = message.at("role").get<std::string>() == "assistant" ? AgentRole::assistant : AgentRole::user;
      for (const json& block : message.at("blocks")) made.blocks.push_back(blockFrom(block));
      request.messages.push_back(std::move(made));
    }
    request.maxTokens = file.at("maxTokens").get<int>();
    if (file.contains("thinkingBudget")) request.thinkingBudget = file.at("thinkingBudget").get<int>();
    if (file.contains("supportsVision")) request.supportsVision = file.at("supportsVision").get<bool>();
    return request;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

json usageForm(const LLMUsage& usage) {
  return {{"input", usage.input},
          {"output", usage.output},
          {"cacheRead", usage.cacheRead},
          {"cacheCreation", usage.cacheCreation},
          {"reasoning", usage.reasoning}};
}

json orNull(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

json reasonForm(const std::optional<CanonicalStopReason>& reason) {
  static constexpr std::string_view kNames[] = {"other",        "endTurn",   "toolUse",  "maxTokens",
                                                "stopSequence", "pauseTurn", "canceled", "error"};
  if (!reason) return nullptr;
  if (reason->value() == CanonicalStopReason::other) return {{"other", reason->otherText()}};
  return kNames[reason->value()];
}

json eventForm(const AnthropicStreamEvent& event) {
  using namespace stream_event;
  const auto named = [](std::string_view name, json payload) {
    payload["event"] = name;
    return payload;
  };
  return std::visit(
      Overloaded{
          [&](const TextDelta& e) { return named("textDelta", {{"text", e.text}}); },
          [&](const ToolUse& e) { return named("toolUse", {{"id", e.id}, {"name", e.name}, {"inputJSON", e.inputJSON}}); },
          [&](const MessageStopped& e) { return named("messageStopped", {{"reason", reasonForm(e.reason)}}); },
          [&](const Usage& e) { return named("usage", usageForm(e.usage)); },
          [&](const UsageRequest& e) { return named("usageRequest", usageForm(e.usage)); },
          [&](const ModelReported& e) { return named("modelReported", {{"id", e.id}}); },
          [&](const UsageCumulative& e) { return named("usageCumulative", usageForm(e.usage)); },
          [&](const Notice& e) { return named("notice", {{"text", e.text}}); },
          [&](const Thinking& e) {
            return named("thinking", {{"text", e.block.text},
                                      {"signature", orNull(e.block.signature)},
                                      {"redactedData", orNull(e.block.redactedData)}});
          },
          [&](const ContextWindowReported& e) { return named("contextWindowReported", {{"tokens", e.tokens}}); },
          [&](const HarnessToolStarted& e) {
            return named("harnessToolStarted", {{"id", e.id}, {"name", e.name}, {"inputJSON", e.inputJSON}});
          },
          [&](const HarnessToolFinished& e) {
            return named("harnessToolFinished", {{"id", e.id}, {"isError", e.isError}, {"output", e.output}});
          },
          [&](const ReportedCost& e) {
            return named("reportedCost", {{"usd", e.usd ? json(*e.usd) : json(nullptr)},
                                          {"subscription", e.subscription ? json(*e.subscription) : json(nullptr)}});
          },
          [&](const ServerBlock& e) { return named("serverBlock", {{"type", e.block.type}, {"json", e.block.json}}); },
          [&](const Citation& e) { return named("citation", {{"json", e.citation.json}, {"url", e.citation.url}}); },
          [&](const WebSearchRequests& e) { return named("webSearchRequests", {{"count", e.count}}); },
          [&](const TextBlockStarted&) { return named("textBlockStarted", json::object()); }},
      event);
}

AgentModel modelFor(const RunOptions& options, AgentProviderID provider, const StreamRequest* request) {
  AgentModel model =
      AgentModel::findForProvider(provider, options.model).value_or(AgentModel::synthesized(options.model, provider));
  if (request != nullptr && request->supportsVision) model.supportsVision = *request->supportsVision;
  return model;
}

// One reply printed to its end; the id of its first tool call, if any.
std::string printReply(AgentLLMProvider& client, const AgentModel& model, const StreamRequest& request,
                       std::optional<int> cancelAfter) {
  std::string firstCall;
  int printed = 0;
  auto stream = std::make_unique<ProviderEventStream>(client.streamReply(
      model, request.system, request.tools, request.messages, request.maxTokens, request.thinkingBudget.value_or(0),
      !request.thinkingBudget));
  while (true) {
    if (cancelAfter && printed >= *cancelAfter) {
      stream.reset();
      std::this_thread::sleep_for(std::chrono::seconds(2));
      answer({{"end", "canceled"}});
      return firstCall;
    }
    auto next = stream->next();
    if (!next) {
      answer({{"end", "error"}, {"error", errorForm(next.error())}});
      return firstCall;
    }
    if (!*next) {
      answer({{"end", "finished"}});
      return firstCall;
    }
    if (const auto* use = std::get_if<stream_event::ToolUse>(&**next); use != nullptr && firstCall.empty()) {
      firstCall = use->id;
    }
    answer(eventForm(**next));
    ++printed;
  }
}

std::string replacedAll(std::string text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A folder of the run's own, removed with what it holds when the run ends.
class RunFolder {
 public:
  RunFolder() {
    std::string name = "/tmp/vorlix-provider-XXXXXX";
    if (::mkdtemp(name.data()) != nullptr) path_ = std::move(name);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  ~RunFolder() {
    if (path_.starts_with("/tmp/vorlix-provider-")) std::filesystem::remove_all(path_);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The client of one run, made on the run's own settings, and the queue its
// tasks run on with the run's retry notices printed.
class ProviderRun {
 public:
  explicit ProviderRun(const RunOptions& options)
      : entry_(*providerNamed(options.provider)), defaults_(folder_.path(), queue_) {
    if (options.serviceBase) defaults_.set("vorlix.remote.baseURL", *options.serviceBase);
    client_ = entry_.make(options, defaults_);
  }

  AgentLLMProvider& client() { return *client_; }
  AgentProviderID provider() const { return entry_.id; }

  void run(Task<void> task) {
    const StreamingHTTP::RetryNoticeSink sink{[](const std::string& text) { answer({{"retryNotice", text}}); }};
    testing::blockingWait(StreamingHTTP::noticeSink.withValue(sink, std::move(task)), queue_);
  }

 private:
  // First, so that it goes last.
  RunFolder folder_;
  const ProviderEntry& entry_;
  testing::ManualMainQueue queue_;
  Defaults defaults_;
  std::unique_ptr<AgentLLMProvider> client_;
};

// The streams are read on this thread: the producers run on their own.
Task<void> printStreams(ProviderRun& run, const RunOptions& options, StreamRequest first,
                        std::optional<std::string> then) {
  const std::string firstCall =
      printReply(run.client(), modelFor(options, run.provider(), &first), first, options.cancelAfter);
  if (!then) co_return;
  const std::optional<StreamRequest> next = streamRequest(replacedAll(*then, "{{toolUse0}}", firstCall));
  if (!next) {
    answer({{"end", "error"}, {"error", {{"kind", "other"}, {"message", "the --then request is not valid"}}}});
    co_return;
  }
  printReply(run.client(), modelFor(options, run.provider(), &*next), *next, std::nullopt);
}

Task<void> printSideCall(ProviderRun& run, const RunOptions& options, std::string user) {
  const AgentModel model = modelFor(options, run.provider(), nullptr);
  const auto reply = co_await run.client().sendOnce(model, options.system, user, options.maxTokens);
  if (reply) {
    answer({{"text", *reply}});
  } else {
    answer({{"error", errorForm(reply.error())}});
  }
}

}  // namespace

std::optional<int> streamCommand(const std::vector<std::string_view>& arguments) {
  const std::optional<RunOptions> options = runOptions(arguments, true);
  if (!options) return std::nullopt;
  const std::optional<std::string> first = fileText(options->requestFile);
  std::optional<StreamRequest> request = first ? streamRequest(*first) : std::nullopt;
  std::optional<std::string> then = options->thenFile ? fileText(*options->thenFile) : std::nullopt;
  if (!request || (options->thenFile && !then)) return std::nullopt;
  ProviderRun run(*options);
  run.run(printStreams(run, *options, std::move(*request), std::move(then)));
  return 0;
}

std::optional<int> onceCommand(const std::vector<std::string_view>& arguments) {
  const std::optional<RunOptions> options = runOptions(arguments, false);
  if (!options) return std::nullopt;
  std::optional<std::string> user = fileText(options->userFile);
  if (!user) return std::nullopt;
  ProviderRun run(*options);
  run.run(printSideCall(run, *options, std::move(*user)));
  return 0;
}
