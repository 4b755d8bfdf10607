/*
 * Keeps text secrets in a keyring and works around rows that cannot be read or overwritten. A
 * write goes to the account that the rotation record names, is read back, and on a mismatch is
 * purged and added anew; if that fails too, the value moves to a freshly named account. Callers
 * resolve a base to its current account before reading, while writing and deleting resolve it
 * themselves. The caches are keyed by resolved account and shared between threads under one lock,
 * which is not held during keyring calls.
 */
#include "platform/KeychainStore.h"

#include <utility>

#include "base/Defaults.h"
#include "base/Logger.h"
#include "base/TrimmedText.h"
#include "base/UUID.h"
#include "base/Utf8.h"
#include "platform/AppDataDirectory.h"
#include "platform/LibsecretStore.h"

namespace vorlix {

namespace {

const Logger keychain_log{"keychain"};

// There is one keyring, so no write is ever retried on another one: the log
// lines name that choice as absent.
constexpr std::string_view noDataProtection = "nil";

// A missing keyring, or a locked one the user would not unlock, refuses a
// fresh account name as surely as the current one.
bool rotationCanHelp(std::int32_t status) {
  return status != SecretStatus::notAvailable && status != SecretStatus::locked;
}

std::string rotationKey(std::string_view base) {
  return std::string(KeychainStore::rotationKeyPrefix) + std::string(base);
}

// g++ 12's sets and maps cannot erase by a view of the key.
template <class Container>
void eraseKey(Container& container, std::string_view key) {
  if (const auto found = container.find(key); found != container.end()) container.erase(found);
}

std::optional<std::string> usableText(std::string_view bytes) {
  // An empty item counts as unusable just like broken UTF-8, so reading one marks the account
  // unreadable instead of returning an empty string.
  if (bytes.empty() || !isValidUtf8(bytes)) return std::nullopt;
  return std::string(bytes);
}

}  // namespace

// The keyring is held by reference and must outlive the store; the folder and the clock are moved
// into members.
KeychainStore::KeychainStore(SecretStore& secrets, std::filesystem::path defaultsFolder, Clock now)
    : secrets_(secrets), defaults_(std::move(defaultsFolder)), now_(std::move(now)) {}

KeychainStore& KeychainStore::shared() {
  // The keyring is declared before the store that refers to it. Function statics are destroyed in
  // reverse order, so the reference stays valid until the store is gone.
  static LibsecretStore keyring(appDataDirectory() / "keychain-items.lock");
  static KeychainStore store(keyring, Defaults::standardFolder(Environment::process()));
  return store;
}

std::optional<std::string> KeychainStore::rotationSuffix(std::string_view base) const {
  const DefaultsFile::Members members = defaults_.read();
  const auto found = members.find(rotationKey(base));
  if (found == members.end()) return std::nullopt;
  // A record of another type gives a null pointer here. It is treated like an empty suffix, as no
  // record, so the base name itself stays in use.
  const std::string* suffix = found->second.get<std::string>();
  if (suffix == nullptr || suffix->empty()) return std::nullopt;
  return *suffix;
}

void KeychainStore::recordRotationSuffix(std::string_view base, std::optional<std::string> suffix) const {
  DefaultsFile::Changes changes;
  // A missing suffix becomes an empty optional in the change set, which takes the key out of the
  // defaults file.
  changes.emplace(rotationKey(base), suffix ? std::optional<DefaultsValue>(std::move(*suffix)) : std::nullopt);
  (void)defaults_.write(changes);
}

// With the suffix "NEW" recorded for "api-key" this gives "api-key.NEW". The defaults are read on
// each call, so a rotation recorded by another process is picked up.
std::string KeychainStore::resolvedAccount(std::string_view base) const {
  const std::optional<std::string> suffix = rotationSuffix(base);
  return suffix ? std::string(base) + "." + *suffix : std::string(base);
}

std::optional<std::string> KeychainStore::read(std::string_view account, bool sessionCacheFallback) {
  // The result has two layers: the outer one carries a keyring failure, the inner one is empty
  // when the keyring answered that there is no item. A plain absence returns at once and does not
  // mark the account unreadable.
  const auto found = secrets_.read(service, account);
  if (found && !*found) return std::nullopt;
  if (!found) {
    keychain_log.error("SecItemCopyMatching failed (status {}) for account {}", found.error(), account);
    // This must run before the lock below is taken, because cachedValue locks the same
    // non-recursive mutex.
    if (std::optional<std::string> cached = sessionCacheFallback ? cachedValue(account) : std::nullopt) {
      keychain_log.notice("Serving account {} from the session cache after a hard keychain read failure", account);
      return cached;
    }
  }
  // A hard failure that nothing could answer and an item with unusable bytes both end up as no
  // text, and so share the unreadable mark.
  std::optional<std::string> text = found ? usableText(**found) : std::nullopt;
  const std::scoped_lock lock(cache_lock_);
  if (!text) {
    unreadable_accounts_.emplace(account);
    return std::nullopt;
  }
  session_cache_.insert_or_assign(std::string(account), *text);
  // A successful read also proves presence, so hasValue can answer from it without a probe of its
  // own.
  presence_cache_.insert_or_assign(std::string(account), Presence{true, now_()});
  eraseKey(unreadable_accounts_, account);
  return text;
}

std::optional<std::string> KeychainStore::cachedValue(std::string_view account) const {
  const std::scoped_lock lock(cache_lock_);
  const auto cached = session_cache_.find(account);
  if (cached == session_cache_.end()) return std::nullopt;
  return cached->second;
}

// A blank value is a deletion and reports success whatever the keyring did with it.
std::expected<void, std::int32_t> KeychainStore::store(std::string_view value, std::string_view base) {
  const std::optional<std::string> trimmed = trimmedNonEmpty(value);
  if (!trimmed) {
    deleteAccount(base);
    return {};
  }
  return write(base, *trimmed);
}

KeychainStore::Status KeychainStore::write(std::string_view base, std::string_view bytes) {
  const std::string current = resolvedAccount(base);
  const Status written = writeRow(current, bytes);
  if (written) {
    recordWrite(current, bytes);
    return written;
  }
  // The first failure is returned when a new name could not do better, before any rotation is
  // recorded.
  if (!rotationCanHelp(written.error())) return written;
  // Kept so that a failed rotation can restore the earlier suffix instead of dropping it.
  const std::optional<std::string> previous = rotationSuffix(base);
  const std::string suffix = UUID().string();
  // Recorded before the row is written, so that no value lands under a name
  // that later reads would not look for.
  recordRotationSuffix(base, suffix);
  // Built from the base and not from the current account, so suffixes do not pile up: after
  // "api-key.A" comes "api-key.B", not "api-key.A.B".
  const std::string rotated = std::string(base) + "." + suffix;
  const Status rotatedWrite = writeRow(rotated, bytes);
  if (rotatedWrite) {
    recordWrite(rotated, bytes);
    keychain_log.error("Rotated account {} to suffix {} because a stale row blocked the canonical account", base,
                       suffix);
    return rotatedWrite;
  }
  // The caller gets the status of the rotated attempt, not that of the first one.
  undoRotation(base, suffix, previous);
  return rotatedWrite;
}

void KeychainStore::undoRotation(std::string_view base, std::string_view failed,
                                 const std::optional<std::string>& previous) {
  const std::scoped_lock lock(rotation_lock_);
  // An absent record differs from the failed suffix as well, so a deletion that cleared it
  // meanwhile is not overridden.
  if (rotationSuffix(base) != failed) return;
  recordRotationSuffix(base, previous);
}

// Returns early only when an update reads back. An absent item goes straight to purge and add
// without a log line; a failed probe, a failed update or a mismatch is logged first and takes the
// same path.
KeychainStore::Status KeychainStore::writeRow(std::string_view account, std::string_view bytes) {
  // The update writes over an existing item only.
  const auto present = secrets_.exists(service, account);
  std::optional<std::int32_t> updateFailure;
  if (!present) {
    updateFailure = present.error();
  } else if (*present) {
    if (const Status replaced = secrets_.replace(service, account, bytes); !replaced) {
      updateFailure = replaced.error();
    } else if (readbackMatches(account, bytes)) {
      return {};
    } else {
      keychain_log.error(
          "SecItemUpdate succeeded but readback failed for account {}; attempting delete-then-add recovery", account);
    }
  }
  if (updateFailure) {
    keychain_log.error("SecItemUpdate failed (status {}) for account {}; attempting delete-then-add recovery",
                       *updateFailure, account);
  }
  (void)secrets_.removeAll(service, account);
  return addItem(account, bytes);
}

KeychainStore::Status KeychainStore::addItem(std::string_view account, std::string_view bytes) {
  // The add has three outcomes: an error keeps its status, true becomes 0, and false becomes
  // duplicateItem. The last lets write try a rotated name.
  const auto added = secrets_.addIfAbsent(service, account, bytes);
  // An item that appeared between the purge and the add is another writer's.
  const std::int32_t failure = !added ? added.error() : *added ? 0 : SecretStatus::duplicateItem;
  if (failure != 0) {
    keychain_log.error("SecItemAdd failed (status {}, dataProtection {}) for account {}", failure, noDataProtection,
                       account);
    return std::unexpected(failure);
  }
  const Status confirmed = readbackMatches(account, bytes);
  if (!confirmed) {
    keychain_log.error("SecItemAdd succeeded but readback mismatched (dataProtection {}) for account {}",
                       noDataProtection, account);
  }
  return confirmed;
}

KeychainStore::Status KeychainStore::readbackMatches(std::string_view account, std::string_view bytes) {
  const auto found = secrets_.read(service, account);
  if (found && *found) {
    if (**found == bytes) return {};
    keychain_log.error(
        "Readback returned a different value than written for account {}; a row we don't own is shadowing this slot",
        account);
    // A foreign value is reported as duplicateItem, the same status as a refused add, so write
    // treats both as a blocked name.
    return std::unexpected(SecretStatus::duplicateItem);
  }
  const std::int32_t status = found ? SecretStatus::itemNotFound : found.error();
  keychain_log.error("Readback SecItemCopyMatching returned {} for account {} (dataProtection {})", status, account,
                     noDataProtection);
  return std::unexpected(status);
}

void KeychainStore::recordWrite(std::string_view account, std::string_view bytes) {
  const std::optional<std::string> text = usableText(bytes);
  if (!text) return;
  const std::scoped_lock lock(cache_lock_);
  session_cache_.insert_or_assign(std::string(account), *text);
  // Presence is dropped for every account, not just this one; the cost is one new probe per
  // account at its next check.
  presence_cache_.clear();
  eraseKey(unreadable_accounts_, account);
}

void KeychainStore::forgetCached(std::string_view account) {
  const std::scoped_lock lock(cache_lock_);
  // Without this, a later hard read failure would bring the deleted value back from the session
  // cache.
  eraseKey(session_cache_, account);
  eraseKey(unreadable_accounts_, account);
  presence_cache_.clear();
}

void KeychainStore::deleteAccount(std::string_view base) {
  // Resolved before anything is removed, since the rotated name can no longer be derived once the
  // record is gone.
  const std::string current = resolvedAccount(base);
  (void)secrets_.removeAll(service, base);
  forgetCached(base);
  if (current != base) {
    (void)secrets_.removeAll(service, current);
    forgetCached(current);
  }
  // Written only when there is a record, so that a deletion on a fresh
  // system leaves the defaults file alone.
  if (rotationSuffix(base)) recordRotationSuffix(base, std::nullopt);
}

bool KeychainStore::itemExists(std::string_view account) {
  const auto present = secrets_.exists(service, account);
  // When the probe itself fails, a value read or written by this process counts as present.
  return present ? *present : cachedValue(account).has_value();
}

bool KeychainStore::hasValue(std::string_view account) {
  {
    // The inner scope releases the lock before itemExists, which may take it again through
    // cachedValue and would deadlock.
    const std::scoped_lock lock(cache_lock_);
    if (const auto cached = presence_cache_.find(account);
        cached != presence_cache_.end() && now_() - cached->second.checkedAt < presenceLifetime) {
      return cached->second.present;
    }
  }
  const bool present = itemExists(account);
  const std::scoped_lock lock(cache_lock_);
  // Absence is cached as well as presence, and the age counts from after the probe.
  presence_cache_.insert_or_assign(std::string(account), Presence{present, now_()});
  return present;
}

bool KeychainStore::isUnreadable(std::string_view account) const {
  const std::scoped_lock lock(cache_lock_);
  return unreadable_accounts_.contains(account);
}

}  // namespace vorlix
