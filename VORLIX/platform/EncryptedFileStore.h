#pragma once

// Small files kept encrypted at rest (ChaCha20-Poly1305) under a per-name
// 256-bit key that lives only in the user's keyring:
//
//   "VLX1" | 12-byte nonce | ciphertext (as long as the plaintext) | 16-byte tag
//
// A key is made the first time a name needs one and is never replaced or
// removed. There is no plaintext fallback: without a keyring every save and
// load fails.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/AppError.h"
#include "platform/SecretStore.h"

namespace vorlix {

struct StoreError {
  enum class Kind { keychainFailure, decryptFailure, malformedFile };
  Kind kind;
  std::int32_t status = 0;
  // The cipher's own account of a decryptFailure, when it gave one.
  std::optional<std::string> underlying = {};

  std::string description() const;
};

// The store's own failures, or the file system's (or the cipher's) errors
// passed on unchanged.
using EncryptedStoreFailure = std::variant<StoreError, AppError>;
std::string description(const EncryptedStoreFailure& failure);

class EncryptedFileStore {
 public:
  static constexpr std::string_view keyService = "com.vorlix.app.filestore";

  explicit EncryptedFileStore(SecretStore& secrets) : secrets_(secrets) {}

  // The keyring of the session, adding keys under a lock file in the data
  // folder.
  static EncryptedFileStore& process();

  std::expected<void, EncryptedStoreFailure> save(std::string_view plaintext, const std::filesystem::path& file,
                                                  std::string_view keyName) const;
  std::expected<std::string, EncryptedStoreFailure> load(const std::filesystem::path& file,
                                                         std::string_view keyName) const;

  std::expected<std::string, StoreError> loadOrCreateKey(std::string_view keyName) const;
  // The stored key whatever its length; nothing when there is no item.
  std::expected<std::optional<std::string>, StoreError> readKey(std::string_view keyName) const;
  // False when an item for the name already exists.
  std::expected<bool, StoreError> addKey(std::string_view key, std::string_view keyName) const;

 private:
  SecretStore& secrets_;
};

}  // namespace vorlix
