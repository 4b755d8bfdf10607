/*
 * Exercises the encrypted file store against a keyring held in memory and one file in a temporary
 * folder, so that raw bytes, keyring items and call counts can all be examined. The fixture's
 * store refers to the fixture's keyring, so a failure set with failWith reaches the store's next
 * key lookup. Failures are mostly compared by their description text, and the table at the end
 * pins those texts down.
 */
#include "platform/EncryptedFileStore.h"

#include <sys/stat.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"
#include "platform/testing/InMemorySecretStore.h"

namespace vorlix {
namespace {

// The order of the members matters: store keeps a reference to keyring, and file is built from
// folder.path(), so each comes after what it uses.
struct EncryptedFileStoreTest : ::testing::Test {
  vorlix::testing::TemporaryFolder folder;
  vorlix::testing::InMemorySecretStore keyring;
  EncryptedFileStore store{keyring};
  std::filesystem::path file = folder.path() / "ports.enc";

  // A load that succeeds gives "loaded", so an unexpected success fails the comparison with a
  // readable text instead of reading an error that is not there.
  std::string loadFailure(std::string_view name = "ports") {
    const auto loaded = store.load(file, name);
    return loaded ? "loaded" : description(loaded.error());
  }
};

TEST_F(EncryptedFileStoreTest, SavedBytesLoadBackAndEachSaveHasItsOwnNonce) {
  for (const std::string& plaintext : {std::string(), std::string("{\"ports\":[8080]}"), std::string(70'000, '\x01')}) {
    ASSERT_TRUE(store.save(plaintext, file, "ports"));
    const std::optional<std::string> first = vorlix::testing::readFile(file);
    ASSERT_TRUE(first);
    // 4 bytes of magic, 12 of nonce and 16 of tag make 32, so the empty plaintext gives 32 bytes
    // and the longest one 70,032.
    EXPECT_EQ(first->size(), 32 + plaintext.size());
    EXPECT_EQ(first->substr(0, 4), "VLX1");
    EXPECT_EQ(store.load(file, "ports"), plaintext);
    ASSERT_TRUE(store.save(plaintext, file, "ports"));
    // Plaintext and key are the same as before, so only a new nonce can make the bytes differ.
    EXPECT_NE(vorlix::testing::readFile(file), first);
    struct stat status{};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
  }
  // Six saves and three loads under one name share a single key.
  EXPECT_EQ(keyring.itemCount(), 1u);
}

TEST_F(EncryptedFileStoreTest, ShortOrForeignFilesAreMalformedWithoutAskingTheKeyring) {
  // 31 bytes is one short of the smallest file; the second case has 44, long enough, so only its
  // magic is wrong.
  for (const std::string& bytes : {std::string(31, 'V'), "VLX2" + std::string(40, '\0'), std::string()}) {
    vorlix::testing::writeFile(file, bytes);
    EXPECT_EQ(loadFailure(), "Encrypted file is malformed");
    EXPECT_EQ(vorlix::testing::readFile(file), bytes) << "the file is left as it was";
  }
  // The format is checked before the key is looked up, so a malformed file never causes a key to
  // be made.
  EXPECT_EQ(keyring.callCount(), 0u);
}

TEST_F(EncryptedFileStoreTest, AnyChangedByteOfCiphertextOrTagFailsToDecrypt) {
  ASSERT_TRUE(store.save("secret ports", file, "ports"));
  const std::string saved = *vorlix::testing::readFile(file);
  // Starts after the magic, whose damage would read as malformed. The file has 44 bytes: nonce at
  // 4 to 15, ciphertext at 16 to 27, tag at 28 to 43.
  for (std::size_t offset = 4; offset < saved.size(); ++offset) {
    std::string damaged = saved;
    damaged[offset] = static_cast<char>(damaged[offset] ^ 0x20);
    vorlix::testing::writeFile(file, damaged);
    EXPECT_TRUE(loadFailure().starts_with("Decrypt failed: ")) << offset;
  }
}

TEST_F(EncryptedFileStoreTest, AnotherNameOrALostKeyFailsToDecryptAndLeavesANewKey) {
  ASSERT_TRUE(store.save("tunnels", file, "tunnel-tracker"));
  // Loading under a name without a key makes one, so the failure comes from the cipher and not
  // from the keyring.
  EXPECT_TRUE(loadFailure("connections-fingerprints").starts_with("Decrypt failed: "));
  EXPECT_TRUE(keyring.read(EncryptedFileStore::keyService, "connections-fingerprints").value());

  ASSERT_TRUE(keyring.removeAll(EncryptedFileStore::keyService, "tunnel-tracker"));
  EXPECT_TRUE(loadFailure("tunnel-tracker").starts_with("Decrypt failed: "));
  EXPECT_TRUE(keyring.read(EncryptedFileStore::keyService, "tunnel-tracker").value());
}

TEST_F(EncryptedFileStoreTest, KeyringFailuresAreReportedAndNothingIsWritten) {
  for (const std::int32_t status : {SecretStatus::notAvailable, SecretStatus::locked}) {
    keyring.failWith(status);
    const auto saved = store.save("x", file, "ports");
    ASSERT_FALSE(saved);
    EXPECT_EQ(description(saved.error()), "Keychain error " + std::to_string(status));
    // The key is fetched before anything is written, so a keyring failure leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  // Status 0 ends the injected failure, so that a good file exists before the keyring fails again
  // for the load.
  keyring.failWith(0);
  ASSERT_TRUE(store.save("x", file, "ports"));
  keyring.failWith(SecretStatus::notAvailable);
  EXPECT_EQ(loadFailure(), "Keychain error -25291");
}

TEST_F(EncryptedFileStoreTest, AMissingFileIsTheFileSystemsError) {
  const auto loaded = store.load(file, "ports");
  ASSERT_FALSE(loaded);
  const AppError* error = std::get_if<AppError>(&loaded.error());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, ENOENT);
}

TEST_F(EncryptedFileStoreTest, ThreadsFindingNoKeyShareTheOneTheyMake) {
  // Sized before the threads start, so the element each one writes to stays where it is.
  std::vector<std::string> keys(8);
  std::vector<std::thread> threads;
  for (std::string& key : keys) {
    threads.emplace_back([&] { key = store.loadOrCreateKey("ports").value_or(""); });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 1u);
  // Needed beside the check above: eight failures would give eight equal empty strings.
  EXPECT_EQ(keys.front().size(), 32u);
  EXPECT_EQ(keyring.itemCount(), 1u);
}

TEST(StoreError, DescribesEachCase) {
  const struct {
    StoreError error;
    const char* text;
  } cases[] = {
      {{StoreError::Kind::keychainFailure, -25308}, "Keychain error -25308"},
      {{StoreError::Kind::decryptFailure, 0, "tag mismatch"}, "Decrypt failed: tag mismatch"},
      {{StoreError::Kind::decryptFailure}, "Decrypt failed: unknown"},
      {{StoreError::Kind::malformedFile}, "Encrypted file is malformed"},
  };
  for (const auto& row : cases) EXPECT_EQ(row.error.description(), row.text);
}

}  // namespace
}  // namespace vorlix
