/*
 * Keeps each secret as a Secret Service item found by its service and account attributes. The
 * methods that call libsecret copy their views into strings, because its variadic attribute lists
 * need NUL-terminated text, and turn a GError into a SecretStatus code. Storing overwrites an item
 * with the same attributes, so addIfAbsent runs exists and then replace under a file lock. A
 * direct replace or removeAll takes no lock.
 */
#include "platform/LibsecretStore.h"

#include <libsecret/secret.h>

#include <memory>
#include <string>

#include "base/CrossProcessFileLock.h"

namespace vorlix {

namespace {

const SecretSchema* genericPasswordSchema() {
  // Static, since callers get a pointer to it. SECRET_SCHEMA_NONE leaves matching by schema name
  // on, so an item stored under another schema is not found even if its attributes agree. The
  // entry with a null name ends the attribute list.
  static const SecretSchema schema = {
      "com.densworthy.vorlix.GenericPassword",
      SECRET_SCHEMA_NONE,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// unique_ptr skips its deleter for null, so an OwnedError can wrap the raw pointer whether or not
// the call failed.
struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using OwnedError = std::unique_ptr<GError, ErrorFree>;

// A locked collection that stays locked, a missing item, or (for everything
// the bus or the service answers otherwise) no usable Secret Service.
std::int32_t statusOf(const GError* error) {
  // An error code is unique only within its domain, so both are compared; the same number from
  // another domain falls through to notAvailable.
  if (error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED) return SecretStatus::locked;
  if (error->domain == SECRET_ERROR && error->code == SECRET_ERROR_NO_SUCH_OBJECT) return SecretStatus::itemNotFound;
  return SecretStatus::notAvailable;
}

// How long a peer may hold the lock before adding goes ahead unlocked.
constexpr double lockTimeoutSeconds = 10.0;

}  // namespace

LibsecretStore::LibsecretStore(std::filesystem::path lockFile) : lockFile_(std::move(lockFile)) {}

std::expected<std::optional<std::string>, std::int32_t> LibsecretStore::read(std::string_view service,
                                                                              std::string_view account) {
  const std::string serviceText(service), accountText(account);
  GError* raw = nullptr;
  SecretValue* value = secret_password_lookup_binary_sync(genericPasswordSchema(), nullptr, &raw, "service",
                                                          serviceText.c_str(), "account", accountText.c_str(),
                                                          nullptr);
  const OwnedError error(raw);
  if (error) return std::unexpected(statusOf(error.get()));
  // Null without an error means that no item matched: a success holding an empty optional, which
  // callers can tell from a failure.
  if (!value) return std::optional<std::string>{};
  gsize length = 0;
  const gchar* bytes = secret_value_get(value, &length);
  // Copied before the unref, because the bytes belong to the value. The explicit length keeps NUL
  // bytes inside a secret.
  std::string secret(bytes, length);
  secret_value_unref(value);
  return std::optional<std::string>{std::move(secret)};
}

std::expected<bool, std::int32_t> LibsecretStore::addIfAbsent(std::string_view service, std::string_view account,
                                                              std::string_view bytes) {
  const CrossProcessFileLock lock{lockFile_, lockTimeoutSeconds};
  return lock.withLock([&]() -> std::expected<bool, std::int32_t> {
    // A failed look ends the add with its error and stores nothing. False means an item was
    // already there and was left as it is; true means this call stored it.
    const auto existing = exists(service, account);
    if (!existing) return std::unexpected(existing.error());
    if (*existing) return false;
    if (const auto stored = replace(service, account, bytes); !stored) return std::unexpected(stored.error());
    return true;
  });
}

std::expected<void, std::int32_t> LibsecretStore::replace(std::string_view service, std::string_view account,
                                                          std::string_view bytes) {
  const std::string serviceText(service), accountText(account);
  // For display only, such as "mail anna" for service "mail" and account "anna"; lookups go by the
  // attributes.
  const std::string label = serviceText + " " + accountText;
  SecretValue* value = secret_value_new(bytes.data(), static_cast<gssize>(bytes.size()), "application/octet-stream");
  GError* raw = nullptr;
  const gboolean stored = secret_password_store_binary_sync(genericPasswordSchema(), SECRET_COLLECTION_DEFAULT,
                                                            label.c_str(), value, nullptr, &raw, "service",
                                                            serviceText.c_str(), "account", accountText.c_str(),
                                                            nullptr);
  // Released before the result is looked at, so the success and failure paths both free it.
  secret_value_unref(value);
  const OwnedError error(raw);
  // A false result that comes without an error still counts as a failure, reported as
  // notAvailable.
  if (!stored || error) return std::unexpected(error ? statusOf(error.get()) : SecretStatus::notAvailable);
  return {};
}

// The search by object paths: no item proxies are made, so nothing of the
// item, and none of its secret, is fetched.
std::expected<bool, std::int32_t> LibsecretStore::exists(std::string_view service, std::string_view account) {
  const std::string serviceText(service), accountText(account);
  GError* raw = nullptr;
  SecretService* secretService = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &raw);
  if (secretService == nullptr) {
    const OwnedError error(raw);
    return std::unexpected(error ? statusOf(error.get()) : SecretStatus::notAvailable);
  }
  GHashTable* attributes = secret_attributes_build(genericPasswordSchema(), "service", serviceText.c_str(), "account",
                                                   accountText.c_str(), nullptr);
  gchar** unlocked = nullptr;
  gchar** locked = nullptr;
  // Locked matches come back in a list of their own, so an item in a locked collection is found
  // without unlocking it.
  secret_service_search_for_dbus_paths_sync(secretService, genericPasswordSchema(), attributes, nullptr, &unlocked,
                                            &locked, &raw);
  g_hash_table_unref(attributes);
  g_object_unref(secretService);
  const OwnedError error(raw);
  // Both lists are null-terminated arrays, so a non-null first element is enough to show a match.
  const bool any = (unlocked != nullptr && unlocked[0] != nullptr) || (locked != nullptr && locked[0] != nullptr);
  // Freed ahead of the error return; g_strfreev accepts the null that a failed search leaves.
  g_strfreev(unlocked);
  g_strfreev(locked);
  if (error) return std::unexpected(statusOf(error.get()));
  return any;
}

std::expected<void, std::int32_t> LibsecretStore::removeAll(std::string_view service, std::string_view account) {
  const std::string serviceText(service), accountText(account);
  GError* raw = nullptr;
  // The boolean result is false without an error when nothing matched. Only the error is checked,
  // so removing an absent item succeeds.
  secret_password_clear_sync(genericPasswordSchema(), nullptr, &raw, "service", serviceText.c_str(), "account",
                             accountText.c_str(), nullptr);
  const OwnedError error(raw);
  if (error) return std::unexpected(statusOf(error.get()));
  return {};
}

}  // namespace vorlix
