#include "agent/providers/ProviderKeys.h"

#include <array>

namespace vorlix {

std::optional<std::string_view> primaryProviderKeyAccount(AgentProviderID provider) {
  switch (provider.value()) {
    case AgentProviderID::anthropic: return "api-key";
    case AgentProviderID::openai: return "openai-api-key";
    case AgentProviderID::gemini: return "gemini-api-key";
    case AgentProviderID::openrouter: return "openrouter-api-key";
    case AgentProviderID::ollama:
    case AgentProviderID::cli: return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> providerKeyAccount(AgentProviderID provider, int slot) {
  const std::optional<std::string_view> primary = primaryProviderKeyAccount(provider);
  if (!primary) return std::nullopt;
  if (slot <= 0) return std::string(*primary);
  return std::string(*primary) + ".alt" + std::to_string(slot);
}

std::optional<std::string> readProviderKey(AgentProviderID provider, int slot, bool sessionCacheFallback,
                                           KeychainStore& store) {
  const std::optional<std::string> base = providerKeyAccount(provider, slot);
  if (!base) return std::nullopt;
  return store.read(store.resolvedAccount(*base), sessionCacheFallback);
}

bool setProviderKey(std::string_view value, AgentProviderID provider, KeychainStore& store) {
  return setProviderAltKey(value, provider, 0, store);
}

bool setProviderAltKey(std::string_view value, AgentProviderID provider, int slot, KeychainStore& store) {
  const std::optional<std::string> base = providerKeyAccount(provider, slot);
  return base && store.set(value, *base);
}

bool deleteProviderKey(AgentProviderID provider, int slot, KeychainStore& store) {
  if (const std::optional<std::string> base = providerKeyAccount(provider, slot)) store.deleteAccount(*base);
  return true;
}

bool anyProviderKeyStored(KeychainStore& store) {
  constexpr std::array<AgentProviderID, 4> keyed{AgentProviderID::anthropic, AgentProviderID::openai,
                                                 AgentProviderID::gemini, AgentProviderID::openrouter};
  for (const AgentProviderID provider : keyed) {
    if (store.hasValue(store.resolvedAccount(*primaryProviderKeyAccount(provider)))) return true;
  }
  return false;
}

std::vector<int> storedProviderKeyIndexes(AgentProviderID provider, KeychainStore& store) {
  std::vector<int> slots;
  for (int slot = 0; slot <= lastListedProviderKeySlot; ++slot) {
    const std::optional<std::string> base = providerKeyAccount(provider, slot);
    if (!base) break;
    const std::string account = store.resolvedAccount(*base);
    if (store.hasValue(account) && !store.isUnreadable(account)) slots.push_back(slot);
  }
  return slots;
}

}  // namespace vorlix
