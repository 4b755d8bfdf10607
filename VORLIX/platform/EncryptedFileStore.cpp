/*
 * Stores a string encrypted on disk as magic, nonce, ciphertext and tag, under a named key kept in
 * the secret store. Saving gets or makes the key, seals, joins the parts and writes them
 * atomically; loading reads the file, checks its shape, splits it and opens the box. Both paths
 * get the key from one helper, which makes concurrent first uses settle on one key. Failures
 * travel as StoreError for key, format and decryption trouble, and as AppError for file and
 * sealing trouble.
 */
#include "platform/EncryptedFileStore.h"

#include <fcntl.h>
#include <openssl/rand.h>

#include <cerrno>
#include <mutex>

#include "base/AtomicWrite.h"
#include "base/FileDescriptor.h"
#include "base/Overloaded.h"
#include "platform/AppDataDirectory.h"
#include "platform/ChaChaPoly.h"
#include "platform/LibsecretStore.h"

namespace vorlix {

namespace {

constexpr std::string_view magic = "VLX1";
// 4 + 12 + 16 = 32 bytes, the size of a file sealed from empty plaintext.
constexpr std::size_t smallestFile = magic.size() + chaChaNonceBytes + chaChaTagBytes;

StoreError keychainFailure(std::int32_t status) { return {StoreError::Kind::keychainFailure, status}; }

Expected<std::string> readWholeFile(const std::filesystem::path& file) {
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  // A failed open and a failed read both leave this empty, so one check covers them.
  std::optional<std::string> bytes = fd.valid() ? readAll(fd.get()) : std::nullopt;
  if (!bytes) return std::unexpected(AppError{"POSIX", errno, errorText(errno), {}});
  return *bytes;
}

// Held while a missing key is made, so that threads of one process make one.
std::mutex& keyCreationGuard() {
  static std::mutex guard;
  return guard;
}

}  // namespace

std::string StoreError::description() const {
  switch (kind) {
    case Kind::keychainFailure: return secretStatusMessage(status);
    case Kind::decryptFailure: return "Decrypt failed: " + underlying.value_or("unknown");
    case Kind::malformedFile: return "Encrypted file is malformed";
  }
  return {};
}

std::string description(const EncryptedStoreFailure& failure) {
  return std::visit(Overloaded{[](const StoreError& error) { return error.description(); },
                               [](const AppError& error) { return error.message; }},
                    failure);
}

EncryptedFileStore& EncryptedFileStore::process() {
  // Built first because the store uses it; function statics are destroyed in reverse order, so the
  // keyring outlives the store.
  static LibsecretStore keyring(appDataDirectory() / "filestore-keys.lock");
  static EncryptedFileStore store(keyring);
  return store;
}

std::expected<void, EncryptedStoreFailure> EncryptedFileStore::save(std::string_view plaintext,
                                                                    const std::filesystem::path& file,
                                                                    std::string_view keyName) const {
  const auto key = loadOrCreateKey(keyName);
  if (!key) return std::unexpected(key.error());
  const Expected<SealedBox> box = chaChaSeal(*key, plaintext);
  if (!box) return std::unexpected(box.error());
  std::string bytes(magic);
  bytes += box->nonce;
  bytes += box->ciphertext;
  bytes += box->tag;
  // The atomic write's new file is already 0600.
  if (Expected<void> written = writeFileAtomically(file, bytes); !written) return std::unexpected(written.error());
  return {};
}

std::expected<std::string, EncryptedStoreFailure> EncryptedFileStore::load(const std::filesystem::path& file,
                                                                           std::string_view keyName) const {
  sweepStaleTemporariesOnce(file);
  const Expected<std::string> bytes = readWholeFile(file);
  if (!bytes) return std::unexpected(bytes.error());
  const std::string_view whole = *bytes;
  // Checking the size here also keeps the subtraction below from wrapping around.
  if (whole.size() < smallestFile || !whole.starts_with(magic)) {
    return std::unexpected(StoreError{StoreError::Kind::malformedFile});
  }
  // A 42-byte file splits into the nonce at offset 4, 10 bytes of ciphertext at 16 and the tag at
  // 26.
  const SealedBox box{std::string(whole.substr(magic.size(), chaChaNonceBytes)),
                      std::string(whole.substr(magic.size() + chaChaNonceBytes,
                                               whole.size() - smallestFile)),
                      std::string(whole.substr(whole.size() - chaChaTagBytes))};
  const auto key = loadOrCreateKey(keyName);
  if (!key) return std::unexpected(key.error());
  Expected<std::string> plaintext = chaChaOpen(*key, box);
  // A key of the wrong length ends here too, as chaChaOpen refuses it; only the message tells the
  // cases apart.
  if (!plaintext) return std::unexpected(StoreError{StoreError::Kind::decryptFailure, 0, plaintext.error().message});
  return std::move(*plaintext);
}

std::expected<std::string, StoreError> EncryptedFileStore::loadOrCreateKey(std::string_view keyName) const {
  // The expected says whether the lookup worked, the optional inside it whether a key exists. An
  // existing key is returned without taking the lock.
  auto found = readKey(keyName);
  if (!found) return std::unexpected(found.error());
  if (*found) return std::move(**found);
  const std::scoped_lock guard(keyCreationGuard());
  // Another thread may have made the key while this one waited for the lock.
  found = readKey(keyName);
  if (!found) return std::unexpected(found.error());
  if (*found) return std::move(**found);
  std::string key(chaChaKeyBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(key.size())) != 1) {
    return std::unexpected(keychainFailure(SecretStatus::notAvailable));
  }
  // False means the name was taken since the last read. The fresh key is then dropped, since data
  // sealed under it could not be opened with the stored one.
  const auto added = addKey(key, keyName);
  if (!added) return std::unexpected(added.error());
  if (*added) return key;
  // Another process added one meanwhile: theirs is the key.
  found = readKey(keyName);
  if (!found) return std::unexpected(found.error());
  if (*found) return std::move(**found);
  // The key that blocked the add was gone again by this read.
  return std::unexpected(keychainFailure(SecretStatus::itemNotFound));
}

std::expected<std::optional<std::string>, StoreError> EncryptedFileStore::readKey(std::string_view keyName) const {
  auto read = secrets_.read(keyService, keyName);
  if (!read) return std::unexpected(keychainFailure(read.error()));
  return std::move(*read);
}

std::expected<bool, StoreError> EncryptedFileStore::addKey(std::string_view key, std::string_view keyName) const {
  const auto added = secrets_.addIfAbsent(keyService, keyName, key);
  if (!added) return std::unexpected(keychainFailure(added.error()));
  return *added;
}

}  // namespace vorlix
