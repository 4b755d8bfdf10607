#include "agent/providers/ProviderKeys.h"

#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"
#include "platform/testing/InMemorySecretStore.h"

namespace vorlix {
namespace {

constexpr std::string_view service = KeychainStore::service;

struct ProviderKeysTest : ::testing::Test {
  vorlix::testing::TemporaryFolder folder;
  vorlix::testing::InMemorySecretStore keyring;
  KeychainStore store{keyring, folder.path()};

  void rotate(const std::string& base, const std::string& suffix) const {
    (void)DefaultsFile(folder.path()).write({{std::string(KeychainStore::rotationKeyPrefix) + base, suffix}});
  }
};

TEST_F(ProviderKeysTest, AccountsOfTheSlots) {
  struct Case {
    AgentProviderID provider;
    int slot;
    std::optional<std::string> account;
  };
  const Case cases[] = {
      {AgentProviderID::anthropic, 0, "api-key"},
      {AgentProviderID::anthropic, -3, "api-key"},
      {AgentProviderID::anthropic, 8, "api-key.alt8"},
      {AgentProviderID::openai, 2, "openai-api-key.alt2"},
      {AgentProviderID::gemini, 0, "gemini-api-key"},
      {AgentProviderID::openrouter, 12, "openrouter-api-key.alt12"},
      {AgentProviderID::ollama, 0, std::nullopt},
      {AgentProviderID::cli, 1, std::nullopt},
  };
  for (const Case& given : cases) {
    EXPECT_EQ(providerKeyAccount(given.provider, given.slot), given.account)
        << given.provider.rawValue() << " " << given.slot;
  }
}

TEST_F(ProviderKeysTest, SlotsListThePrimaryAndAlternativesUpToEight) {
  for (const std::string account : {"api-key", "api-key.alt8", "api-key.alt9"}) {
    ASSERT_TRUE(store.set("sk-" + account, account));
  }
  EXPECT_EQ(storedProviderKeyIndexes(AgentProviderID::anthropic, store), (std::vector<int>{0, 8}));
  EXPECT_EQ(storedProviderKeyIndexes(AgentProviderID::openai, store), std::vector<int>{});
  EXPECT_EQ(storedProviderKeyIndexes(AgentProviderID::ollama, store), std::vector<int>{});
  EXPECT_EQ(storedProviderKeyIndexes(AgentProviderID::cli, store), std::vector<int>{});
}

TEST_F(ProviderKeysTest, AnUnreadableSlotIsLeftOutWhilePresent) {
  ASSERT_TRUE(setProviderKey("sk-primary", AgentProviderID::gemini, store));
  ASSERT_TRUE(keyring.replace(service, "gemini-api-key.alt1", ""));
  ASSERT_TRUE(keyring.replace(service, "gemini-api-key.alt2", "sk-\xc3"));
  ASSERT_TRUE(keyring.replace(service, "gemini-api-key.alt3", "sk-three"));
  EXPECT_EQ(storedProviderKeyIndexes(AgentProviderID::gemini, store), (std::vector<int>{0, 1, 2, 3}))
      << "not read yet";
  for (const int slot : {1, 2, 3}) (void)readProviderKey(AgentProviderID::gemini, slot, true, store);
  EXPECT_EQ(storedProviderKeyIndexes(AgentProviderID::gemini, store), (std::vector<int>{0, 3}));
  EXPECT_TRUE(store.hasValue("gemini-api-key.alt1"));
  // A hard read failure with nothing cached marks the slot too.
  keyring.failReadsWith(-25293);
  EXPECT_EQ(readProviderKey(AgentProviderID::gemini, 3, /*sessionCacheFallback=*/false, store), std::nullopt);
  EXPECT_EQ(storedProviderKeyIndexes(AgentProviderID::gemini, store), (std::vector<int>{0}));
}

TEST_F(ProviderKeysTest, ReadsGoThroughTheSlotsRotation) {
  ASSERT_TRUE(keyring.replace(service, "openai-api-key", "sk-primary"));
  ASSERT_TRUE(keyring.replace(service, "openai-api-key.alt2", "sk-stale"));
  ASSERT_TRUE(keyring.replace(service, "openai-api-key.alt2.R", "sk-second"));
  rotate("openai-api-key.alt2", "R");
  EXPECT_EQ(readProviderKey(AgentProviderID::openai, 2, true, store), "sk-second");
  EXPECT_EQ(readProviderKey(AgentProviderID::openai, 0, true, store), "sk-primary");
  EXPECT_EQ(readProviderKey(AgentProviderID::openai, -1, true, store), "sk-primary");
  EXPECT_EQ(readProviderKey(AgentProviderID::openai, 1, true, store), std::nullopt);
  EXPECT_EQ(storedProviderKeyIndexes(AgentProviderID::openai, store), (std::vector<int>{0, 2}));
}

TEST_F(ProviderKeysTest, ProvidersWithoutKeysTouchNothing) {
  for (const AgentProviderID provider : {AgentProviderID::ollama, AgentProviderID::cli}) {
    EXPECT_EQ(readProviderKey(provider, 0, true, store), std::nullopt);
    EXPECT_FALSE(setProviderKey("sk-key", provider, store));
    EXPECT_FALSE(setProviderAltKey("sk-key", provider, 3, store));
    EXPECT_TRUE(deleteProviderKey(provider, 0, store));
  }
  EXPECT_EQ(keyring.callCount(), 0u);
}

TEST_F(ProviderKeysTest, AlternativeKeysAreSetTrimmedAndDeletedWhenBlank) {
  ASSERT_TRUE(setProviderAltKey(" sk-alt\n", AgentProviderID::openrouter, 4, store));
  EXPECT_EQ(keyring.stored(service, "openrouter-api-key.alt4"), "sk-alt");
  ASSERT_TRUE(setProviderAltKey("sk-main", AgentProviderID::openrouter, 0, store));
  EXPECT_EQ(keyring.stored(service, "openrouter-api-key"), "sk-main");
  EXPECT_TRUE(setProviderAltKey(" \n", AgentProviderID::openrouter, 4, store));
  EXPECT_EQ(keyring.stored(service, "openrouter-api-key.alt4"), std::nullopt);
  EXPECT_TRUE(deleteProviderKey(AgentProviderID::openrouter, 0, store));
  EXPECT_EQ(keyring.itemCount(), 0u);
}

TEST_F(ProviderKeysTest, AnyKeyStoredLooksAtThePrimaryAccountsOnly) {
  EXPECT_FALSE(anyProviderKeyStored(store));
  ASSERT_TRUE(setProviderAltKey("sk-alt", AgentProviderID::anthropic, 1, store));
  EXPECT_FALSE(anyProviderKeyStored(store));
  ASSERT_TRUE(keyring.replace(service, "openrouter-api-key.Q", "sk-rotated"));
  rotate("openrouter-api-key", "Q");
  EXPECT_TRUE(anyProviderKeyStored(store)) << "through the rotation";
  const std::size_t calls = keyring.callCount();
  EXPECT_TRUE(anyProviderKeyStored(store));
  EXPECT_EQ(keyring.callCount(), calls) << "the presence cache answers";
}

}  // namespace
}  // namespace vorlix
