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
// Only get prints a stored value. A set that fails also prints the keyring's
// message to standard error ("Keychain error -25291") and exits 1; a misuse
// exits 2.

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/providers/ProviderKeys.h"
#include "base/FileDescriptor.h"
#include "platform/KeychainStore.h"

namespace {

using vorlix::KeychainStore;

int badUsage() {
  std::fputs(
      "usage: vorlix-provider keychain get|set|delete|has|resolved ACCOUNT | keychain provider-slots PROVIDER\n",
      stderr);
  return 2;
}

int answer(const nlohmann::json& value) {
  std::printf("%s\n", value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  return 0;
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
  return badUsage();
}
