#pragma once

// The one place the application keeps secrets (provider keys, device and
// service tokens, site passwords): items of the keyring service
// "VORLIX.Anthropic", named by a base account. Every call is synchronous and
// may come from any thread.
//
// The keyring can fail for a moment, and a row the application cannot
// overwrite can hold an account name, so:
// - a read that fails hard is answered from the values read or written in
//   this process (the session cache);
// - a write is read back; a row that does not read back is removed and added
//   anew, and when even that does not read back the value moves to the base
//   followed by "." and a fresh UUID, recorded in user defaults under
//   "VORLIX.KeychainStore.rotation." + base so later processes find it too;
// - presence is probed at most every 5 seconds per account.
//
// Items live in the user's default collection, never synchronised. Values
// never reach a log or a file: log lines name accounts and statuses only.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/DefaultsFile.h"
#include "platform/SecretStore.h"

namespace vorlix {

class KeychainStore {
 public:
  static constexpr std::string_view service = "VORLIX.Anthropic";
  static constexpr std::string_view rotationKeyPrefix = "VORLIX.KeychainStore.rotation.";
  static constexpr std::chrono::seconds presenceLifetime{5};

  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // The rotation records live in the defaults file of `defaultsFolder`.
  KeychainStore(SecretStore& secrets, std::filesystem::path defaultsFolder,
                Clock now = &std::chrono::steady_clock::now);
  KeychainStore(const KeychainStore&) = delete;
  KeychainStore& operator=(const KeychainStore&) = delete;

  // The session's keyring with the process's user defaults; made on first
  // use and kept for the life of the process.
  static KeychainStore& shared();

  // The base, or the base + "." + its rotation suffix when one is recorded.
  std::string resolvedAccount(std::string_view base) const;

  // The stored text of `account` (a resolved one) as stored; nothing when
  // there is no item, its bytes are not non-empty UTF-8, or the keyring fails
  // and `sessionCacheFallback` is false or nothing is cached.
  std::optional<std::string> read(std::string_view account, bool sessionCacheFallback = true);

  // Stores `value` trimmed of white space and line breaks at both ends under
  // the base's current account, rotating once when that row cannot be
  // written; a blank value deletes the base and succeeds. False only when
  // neither account took the value.
  bool set(std::string_view value, std::string_view base) { return store(value, base).has_value(); }
  // `set`, telling the status that stopped the write.
  std::expected<void, std::int32_t> store(std::string_view value, std::string_view base);
  // The keyring has no per-item access control: the same item as `set`.
  bool setWithAccessControl(std::string_view value, std::string_view base) { return set(value, base); }

  // Removes every row of the base and of its current account, their cached
  // state and the rotation record. Never fails.
  void deleteAccount(std::string_view base);

  // Whether `account` (a resolved one) has an item, from a probe at most
  // `presenceLifetime` old.
  bool hasValue(std::string_view account);
  // Whether the last read of `account` failed hard with nothing served, or
  // found no usable text.
  bool isUnreadable(std::string_view account) const;

 private:
  using Status = std::expected<void, std::int32_t>;

  Status write(std::string_view base, std::string_view bytes);
  Status writeRow(std::string_view account, std::string_view bytes);
  Status addItem(std::string_view account, std::string_view bytes);
  Status readbackMatches(std::string_view account, std::string_view bytes);
  void recordWrite(std::string_view account, std::string_view bytes);
  void forgetCached(std::string_view account);
  std::optional<std::string> cachedValue(std::string_view account) const;
  bool itemExists(std::string_view account);

  std::optional<std::string> rotationSuffix(std::string_view base) const;
  void recordRotationSuffix(std::string_view base, std::optional<std::string> suffix) const;
  // Puts `previous` back unless another writer replaced `failed` meanwhile.
  void undoRotation(std::string_view base, std::string_view failed, const std::optional<std::string>& previous);

  struct Presence {
    bool present;
    std::chrono::steady_clock::time_point checkedAt;
  };

  SecretStore& secrets_;
  DefaultsFile defaults_;
  Clock now_;

  // Guards the session cache, the presence cache and the unreadable set.
  mutable std::mutex cache_lock_;
  std::map<std::string, std::string, std::less<>> session_cache_;
  std::map<std::string, Presence, std::less<>> presence_cache_;
  std::set<std::string, std::less<>> unreadable_accounts_;
  // Serialises the undoing of failed rotations; never taken with the cache lock.
  std::mutex rotation_lock_;
};

}  // namespace vorlix
