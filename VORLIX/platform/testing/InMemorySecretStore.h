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
  std::expected<void, std::int32_t> replace(std::string_view service, std::string_view account,
                                            std::string_view bytes) override;
  std::expected<bool, std::int32_t> exists(std::string_view service, std::string_view account) override;
  std::expected<void, std::int32_t> removeAll(std::string_view service, std::string_view account) override;

  // Every later call fails with `status`; 0 ends that.
  void failWith(std::int32_t status);
  // Every later read fails with `status` while the other calls work; 0 ends that.
  void failReadsWith(std::int32_t status);
  // Every later add fails with `status`; 0 ends that.
  void failAddsWith(std::int32_t status);
  // A row read in place of the account's item: reads give `bytes` whatever
  // was stored, until a removal of the account takes it too when `removable`
  // (else it is a row the application cannot own, and stays).
  void shadow(std::string_view service, std::string_view account, std::string_view bytes, bool removable = false);

  // The stored bytes, seen past any shadow and any failure.
  std::optional<std::string> stored(std::string_view service, std::string_view account) const;
  std::size_t itemCount() const;
  // How many calls reached the store.
  std::size_t callCount() const;

 private:
  using Key = std::pair<std::string, std::string>;

  // Counts the call; the failure it meets, else 0.
  std::int32_t enter(std::int32_t ownFailure);

  mutable std::mutex mutex_;
  std::map<Key, std::string> items_;
  struct Shadow {
    std::string bytes;
    bool removable;
  };
  std::map<Key, Shadow> shadows_;
  std::int32_t failure_ = 0;
  std::int32_t read_failure_ = 0;
  std::int32_t add_failure_ = 0;
  std::size_t calls_ = 0;
};

}  // namespace vorlix::testing
