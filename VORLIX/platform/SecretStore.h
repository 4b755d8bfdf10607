#pragma once

// Generic-password items in the user's keyring, found by service and
// account. Failures are status codes with the numbers the application's
// messages have always shown ("Keychain error -25291").

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

namespace SecretStatus {
inline constexpr std::int32_t itemNotFound = -25300;
inline constexpr std::int32_t duplicateItem = -25299;
// No Secret Service on the session bus (or no session bus at all).
inline constexpr std::int32_t notAvailable = -25291;
// The collection is locked and was not unlocked when asked.
inline constexpr std::int32_t locked = -25308;
}  // namespace SecretStatus

// What a failed call tells the user: "Keychain error -25291".
inline std::string secretStatusMessage(std::int32_t status) { return "Keychain error " + std::to_string(status); }

class SecretStore {
 public:
  virtual ~SecretStore() = default;

  // The item's bytes; nothing when there is no such item.
  virtual std::expected<std::optional<std::string>, std::int32_t> read(std::string_view service,
                                                                        std::string_view account) = 0;
  // True when the item was added; false, leaving it alone, when one exists.
  virtual std::expected<bool, std::int32_t> addIfAbsent(std::string_view service, std::string_view account,
                                                        std::string_view bytes) = 0;
  // Stores the bytes over the item with these attributes, or as a new one.
  virtual std::expected<void, std::int32_t> replace(std::string_view service, std::string_view account,
                                                    std::string_view bytes) = 0;
  // Whether an item exists, without transferring its secret.
  virtual std::expected<bool, std::int32_t> exists(std::string_view service, std::string_view account) = 0;
  // Removes every item with these attributes; none at all succeeds.
  virtual std::expected<void, std::int32_t> removeAll(std::string_view service, std::string_view account) = 0;
};

}  // namespace vorlix
