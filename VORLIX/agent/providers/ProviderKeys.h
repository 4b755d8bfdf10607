#pragma once

// The providers' API keys in the keychain store. Each provider with keys has
// a primary account (slot 0) and alternative accounts primary + ".alt" + N
// (slots 1 to 8 are the ones listed); each slot is a base account rotated on
// its own. Ollama and the command-line back ends have no keys.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agent/providers/AgentProviderID.h"
#include "platform/KeychainStore.h"

namespace vorlix {

inline constexpr int lastListedProviderKeySlot = 8;

// "api-key", "openai-api-key", …; none for ollama and cli.
std::optional<std::string_view> primaryProviderKeyAccount(AgentProviderID provider);
// The base account of a slot: the primary for 0 or less, else its alternative.
std::optional<std::string> providerKeyAccount(AgentProviderID provider, int slot);

std::optional<std::string> readProviderKey(AgentProviderID provider, int slot, bool sessionCacheFallback = true,
                                           KeychainStore& store = KeychainStore::shared());
// False for ollama and cli, without touching the keychain.
bool setProviderKey(std::string_view value, AgentProviderID provider, KeychainStore& store = KeychainStore::shared());
bool setProviderAltKey(std::string_view value, AgentProviderID provider, int slot,
                       KeychainStore& store = KeychainStore::shared());
// Always true; nothing to do for ollama and cli.
bool deleteProviderKey(AgentProviderID provider, int slot, KeychainStore& store = KeychainStore::shared());
// Whether any primary key (anthropic, openai, gemini, openrouter) is present.
bool anyProviderKeyStored(KeychainStore& store = KeychainStore::shared());
// The slots 0 to 8, ascending, whose current account is present and readable.
std::vector<int> storedProviderKeyIndexes(AgentProviderID provider, KeychainStore& store = KeychainStore::shared());

}  // namespace vorlix
