// vorlix-provider: the model providers' side of the agent without a window,
// for tests and reviewers. Every answer is one compact JSON value on a line.
//
//   vorlix-provider keychain get ACCOUNT       {"value": TEXT|null}: the value stored for the
//                                              base account, read through its rotation
//   vorlix-provider keychain set ACCOUNT       stores standard input (trimmed; blank deletes):
//                                              {"ok": BOOL}
//   vorlix-provider keychain delete ACCOUNT    removes the base and its current account: {"ok": true}
//   vorlix-provider keychain has ACCOUNT       {"present": BOOL} for the base's current account
//   vorlix-provider keychain resolved ACCOUNT  {"account": TEXT}, the base's current account
//   vorlix-provider keychain provider-slots PROVIDER
//                                              {"slots": [N, …]}, the key slots stored and readable
//
//   vorlix-provider lines --sse|--raw [--mime TYPE]
//                                              standard input, fed in small pieces, read as
//                                              server-sent events or JSON lines: each object
//                                              with sorted keys, then {"done": BOOL}, or
//                                              {"error": E} when the body failed
//
//   vorlix-provider http URL [--method M] [--header "Name: value"]... [--body-file F] [--label L]
//                    [--attempts N] [--retry-timeouts] [--timeout S] [--session-timeout S]
//                    [--service-base URL]
//                                              the retrying request, its status check and its
//                                              whole body: {"retryNotice": TEXT} for each long
//                                              wait, then {"status": N, "body": TEXT} or
//                                              {"error": E}
//
//   vorlix-provider gate [--offered NAME[,NAME...]] [--flush]
//                                              a reply's chunks (a JSON array on standard input)
//                                              through the written-call gate: see vorlix-provider-gate.cpp
//
//   vorlix-provider stream PROVIDER --endpoint URL --model ID --request FILE [--key-env NAME]
//                    [--service-base URL] [--cancel-after N] [--then FILE]
//                    [--provider-override openrouter|ollama] [--extra-header "Name: value"]...
//   vorlix-provider once PROVIDER --endpoint URL --model ID --system TEXT --user-file F
//                    --max-tokens N [--key-env NAME] [--service-base URL]
//                    [--provider-override openrouter|ollama] [--extra-header "Name: value"]...
//                                              a streamed turn or a side call of a provider's
//                                              client: see vorlix-provider-stream.cpp
//
//   vorlix-provider ollama endpoint URL | facts --endpoint URL --model NAME [--again-after S]
//                    | fit --window N --fixed-bytes N --model NAME < MESSAGES.json
//                                              local models: see vorlix-provider-ollama.cpp
//
// E is {"kind": "http"|"decoding"|"other"|"canceled"|"transport", "status": N (http),
// "code": N (transport), "message": TEXT}. --service-base is the service address
// ("vorlix.remote.baseURL") for this run only.
// Only get prints a stored value. A set that fails also prints the keyring's
// message to standard error ("Keychain error -25291") and exits 1; a misuse
// exits 2.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <expected>
#include <filesystem>
#include <optional>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/providers/AgentFailure.h"
#include "agent/providers/ProviderKeys.h"
#include "agent/providers/RequireOK.h"
#include "base/Defaults.h"
#include "base/FileDescriptor.h"
#include "base/MainThread.h"
#include "base/Overloaded.h"
#include "base/testing/BlockingWait.h"
#include "base/testing/ManualMainQueue.h"
#include "net/JsonLineReader.h"
#include "net/ResponseBody.h"
#include "net/RetryNotices.h"
#include "net/StreamingHTTP.h"
#include "platform/KeychainStore.h"
#include "vorlix-provider-gate.h"
#include "vorlix-provider-ollama.h"
#include "vorlix-provider-output.h"
#include "vorlix-provider-stream.h"

namespace {

using vorlix::KeychainStore;

int badUsage() {
  std::fputs(
      "usage: vorlix-provider keychain get|set|delete|has|resolved ACCOUNT | keychain provider-slots PROVIDER\n"
      "       vorlix-provider lines --sse|--raw [--mime TYPE]\n"
      "       vorlix-provider http URL [--method M] [--header \"Name: value\"]... [--body-file F] [--label L]\n"
      "                            [--attempts N] [--retry-timeouts] [--timeout S] [--session-timeout S]\n"
      "                            [--service-base URL]\n"
      "       vorlix-provider gate [--offered NAME[,NAME...]] [--flush] < CHUNKS.json\n"
      "       vorlix-provider stream PROVIDER --endpoint URL --model ID --request FILE [--key-env NAME]\n"
      "                              [--service-base URL] [--cancel-after N] [--then FILE]\n"
      "                              [--provider-override openrouter|ollama] [--extra-header \"Name: value\"]...\n"
      "       vorlix-provider once PROVIDER --endpoint URL --model ID --system TEXT --user-file F --max-tokens N\n"
      "                            [--key-env NAME] [--service-base URL]\n"
      "                            [--provider-override openrouter|ollama] [--extra-header \"Name: value\"]...\n"
      "       vorlix-provider ollama endpoint URL | facts --endpoint URL --model NAME [--again-after S]\n"
      "                              | fit --window N --fixed-bytes N --model NAME < MESSAGES.json\n",
      stderr);
  return 2;
}

std::optional<double> number(std::string_view text) {
  try {
    return std::stod(std::string(text));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The request once, with its retries, its status check and its body.
using Fetched = std::expected<std::pair<int, std::string>, vorlix::AgentFailure>;

Fetched fetch(const vorlix::HTTPRequest& request, vorlix::HTTPSession& session,
              const vorlix::StreamingHTTP::BytesOptions& options) {
  using namespace vorlix::StreamingHTTP;
  auto sent = bytes(request, session, options);
  if (!sent) return std::unexpected(vorlix::AgentFailure::fromRequest(sent.error()));
  if (auto ok = requireOK(sent->body, sent->response, options.label); !ok) return std::unexpected(ok.error());
  auto body = collectBody(sent->body);
  if (!body) return std::unexpected(vorlix::AgentFailure::from(body.error()));
  return std::pair{sent->response.status, std::move(*body)};
}

int httpCommand(const std::vector<std::string_view>& options) {
  using namespace vorlix::StreamingHTTP;
  if (options.empty()) return badUsage();
  vorlix::HTTPRequest request;
  request.url = std::string(options[0]);
  BytesOptions sending;
  sending.label = "HTTP";
  vorlix::HTTPSessionConfiguration configuration{.requestTimeout = 60, .resourceTimeout = 3600};
  std::optional<std::string> service_base;
  for (std::size_t i = 1; i < options.size(); ++i) {
    const std::string_view option = options[i];
    if (option == "--retry-timeouts") {
      sending.retryTimeouts = true;
      continue;
    }
    if (i + 1 >= options.size()) return badUsage();
    const std::string_view value = options[++i];
    if (option == "--method") {
      request.method = std::string(value);
    } else if (option == "--header") {
      const auto field = headerField(value);
      if (!field) return badUsage();
      request.headers.set(field->name, field->value);
    } else if (option == "--body-file") {
      const vorlix::FileDescriptor file(::open(std::string(value).c_str(), O_RDONLY | O_CLOEXEC));
      std::optional<std::string> body = file.valid() ? vorlix::readAll(file.get()) : std::nullopt;
      if (!body) return badUsage();
      request.body = std::move(*body);
    } else if (option == "--label") {
      sending.label = std::string(value);
    } else if (option == "--attempts") {
      const auto attempts = number(value);
      if (!attempts) return badUsage();
      sending.maxAttempts = static_cast<int>(*attempts);
    } else if (option == "--timeout") {
      request.timeout = number(value);
      if (!request.timeout) return badUsage();
    } else if (option == "--session-timeout") {
      const auto seconds = number(value);
      if (!seconds) return badUsage();
      configuration.requestTimeout = *seconds;
    } else if (option == "--service-base") {
      service_base = std::string(value);
    } else {
      return badUsage();
    }
  }
  RunSettings settings(service_base);
  sending.defaults = &settings.defaults();
  const auto session = vorlix::HTTPSession::make(configuration);
  const RetryNoticeSink sink{[](const std::string& text) { answer({{"retryNotice", text}}); }};
  std::optional<Fetched> result;
  const auto run = [&]() -> vorlix::Task<void> {
    result = fetch(request, *session, sending);
    co_return;
  };
  vorlix::testing::blockingWait(noticeSink.withValue(sink, run()), settings.queue);
  if (*result) return answer({{"status", (*result)->first}, {"body", (*result)->second}});
  return answer({{"error", errorForm(result->error())}});
}

// Standard input as a body arriving in pieces of at most 61 bytes, so
// that lines and escapes are split as a network splits them.
int linesCommand(const std::vector<std::string_view>& options) {
  using namespace vorlix::StreamingHTTP;
  std::optional<LineMode> mode;
  std::optional<std::string_view> mime;
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i] == "--sse") {
      mode = LineMode::serverSentEvents;
    } else if (options[i] == "--raw") {
      mode = LineMode::rawLines;
    } else if (options[i] == "--mime" && i + 1 < options.size()) {
      mime = options[++i];
    } else {
      return badUsage();
    }
  }
  if (!mode) return badUsage();
  auto [stream, writer] = vorlix::ByteStream::make();
  // Detached: after "[DONE]" the reader returns while this still waits on input.
  std::thread([writer] {
    char buffer[61];
    while (true) {
      const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (count <= 0) break;
      writer.append(std::string_view(buffer, static_cast<std::size_t>(count)));
    }
    writer.finish();
  }).detach();
  const auto end = forEachJSONObject(stream, mime, *mode, [](nlohmann::json&& object) {
    answer(object);
    return true;
  });
  if (!end) return answer({{"error", errorForm(end.error())}});
  return answer({{"done", *end == JsonReadEnd::done}});
}

int keychainCommand(std::string_view command, const std::string& argument) {
  KeychainStore& store = KeychainStore::shared();
  if (command == "get") {
    const std::optional<std::string> value = store.read(store.resolvedAccount(argument));
    return answer({{"value", value ? nlohmann::json(*value) : nlohmann::json(nullptr)}});
  }
  if (command == "set") {
    const std::optional<std::string> value = vorlix::readAll(STDIN_FILENO);
    if (!value) return badUsage();
    const auto stored = store.store(*value, argument);
    answer({{"ok", stored.has_value()}});
    if (stored) return 0;
    std::fprintf(stderr, "%s\n", vorlix::secretStatusMessage(stored.error()).c_str());
    return 1;
  }
  if (command == "delete") {
    store.deleteAccount(argument);
    return answer({{"ok", true}});
  }
  if (command == "has") return answer({{"present", store.hasValue(store.resolvedAccount(argument))}});
  if (command == "resolved") return answer({{"account", store.resolvedAccount(argument)}});
  if (command == "provider-slots") {
    const std::optional<vorlix::AgentProviderID> provider = vorlix::AgentProviderID::fromRaw(argument);
    if (!provider) return badUsage();
    return answer({{"slots", vorlix::storedProviderKeyIndexes(*provider)}});
  }
  return badUsage();
}

}  // namespace

int main(int argc, char** argv) {
  vorlix::MainThread::adopt();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "keychain") return keychainCommand(args[1], std::string(args[2]));
  if (!args.empty() && args[0] == "lines") return linesCommand({args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "http") return httpCommand({args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "gate") {
    if (const std::optional<int> code = gateCommand({args.begin() + 1, args.end()})) return *code;
  }
  if (!args.empty() && args[0] == "ollama") {
    if (const std::optional<int> code = ollamaCommand({args.begin() + 1, args.end()})) return *code;
  }
  if (!args.empty() && args[0] == "stream") {
    if (const std::optional<int> code = streamCommand({args.begin() + 1, args.end()})) return *code;
  }
  if (!args.empty() && args[0] == "once") {
    if (const std::optional<int> code = onceCommand({args.begin() + 1, args.end()})) return *code;
  }
  return badUsage();
}
