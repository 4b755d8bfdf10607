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
// E is {"kind": "transport"|"canceled", "code": N (transport), "message": TEXT}.
// Only get prints a stored value. A set that fails also prints the keyring's
// message to standard error ("Keychain error -25291") and exits 1; a misuse
// exits 2.

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/providers/ProviderKeys.h"
#include "base/FileDescriptor.h"
#include "net/JsonLineReader.h"
#include "platform/KeychainStore.h"

namespace {

using vorlix::KeychainStore;

int badUsage() {
  std::fputs(
      "usage: vorlix-provider keychain get|set|delete|has|resolved ACCOUNT | keychain provider-slots PROVIDER\n"
      "       vorlix-provider lines --sse|--raw [--mime TYPE]\n",
      stderr);
  return 2;
}

int answer(const nlohmann::json& value) {
  std::printf("%s\n", value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  std::fflush(stdout);
  return 0;
}

nlohmann::json errorForm(const vorlix::StreamFailure& failure) {
  if (const auto* transport = std::get_if<vorlix::TransportError>(&failure)) {
    return {{"kind", "transport"}, {"code", static_cast<int>(transport->code)}, {"message", transport->message}};
  }
  return {{"kind", "canceled"}, {"message", "canceled"}};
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
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "keychain") return keychainCommand(args[1], std::string(args[2]));
  if (!args.empty() && args[0] == "lines") return linesCommand({args.begin() + 1, args.end()});
  return badUsage();
}
