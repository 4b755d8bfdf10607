#pragma once

// The keyring through the Secret Service (synchronous calls): items in the
// default collection, unlocked with the login session and never synchronised.

#include <filesystem>

#include "platform/SecretStore.h"

namespace vorlix {

class LibsecretStore final : public SecretStore {
 public:
  // The Secret Service replaces an item on store, so adding takes a lock on
  // `lockFile` between looking and storing: no two processes add one name.
  explicit LibsecretStore(std::filesystem::path lockFile);

  std::expected<std::optional<std::string>, std::int32_t> read(std::string_view service,
                                                                std::string_view account) override;
  std::expected<bool, std::int32_t> addIfAbsent(std::string_view service, std::string_view account,
                                                std::string_view bytes) override;
  std::expected<void, std::int32_t> replace(std::string_view service, std::string_view account,
                                            std::string_view bytes) override;
  std::expected<bool, std::int32_t> exists(std::string_view service, std::string_view account) override;
  std::expected<void, std::int32_t> removeAll(std::string_view service, std::string_view account) override;

 private:
  std::filesystem::path lockFile_;
};

}  // namespace vorlix
