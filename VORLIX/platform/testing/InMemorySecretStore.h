#pragma once

// A keyring held in memory, safe across threads, whose failures a test sets.

#include <map>
#include <mutex>
#include <utility>

#include "platform/SecretStore.h"

namespace vorlix::testing {

class InMemorySecretStore final : public SecretStore {
 public:
  std::expected<std::optional<std::string>, std::int32_t> read(std::string_view service,
                                                                std::string_view account) override;
  std::expected<bool, std::int32_t> addIfAbsent(std::string_view service, std::string_view account,
                                                std::string_view bytes) override;
  std::expected<void, std::int32_t> remove(std::string_view service, std::string_view account) override;

  // Every later call fails with `status`; 0 ends that.
  void failWith(std::int32_t status);
  std::size_t itemCount() const;
  // How many calls reached the store.
  std::size_t callCount() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, std::string> items_;
  std::int32_t failure_ = 0;
  std::size_t calls_ = 0;
};

}  // namespace vorlix::testing
