#include "platform/testing/InMemorySecretStore.h"

namespace vorlix::testing {

std::expected<std::optional<std::string>, std::int32_t> InMemorySecretStore::read(std::string_view service,
                                                                                   std::string_view account) {
  const std::scoped_lock lock(mutex_);
  ++calls_;
  if (failure_ != 0) return std::unexpected(failure_);
  const auto found = items_.find({std::string(service), std::string(account)});
  if (found == items_.end()) return std::optional<std::string>{};
  return std::optional<std::string>{found->second};
}

std::expected<bool, std::int32_t> InMemorySecretStore::addIfAbsent(std::string_view service, std::string_view account,
                                                                   std::string_view bytes) {
  const std::scoped_lock lock(mutex_);
  ++calls_;
  if (failure_ != 0) return std::unexpected(failure_);
  return items_.try_emplace({std::string(service), std::string(account)}, bytes).second;
}

std::expected<void, std::int32_t> InMemorySecretStore::remove(std::string_view service, std::string_view account) {
  const std::scoped_lock lock(mutex_);
  ++calls_;
  if (failure_ != 0) return std::unexpected(failure_);
  items_.erase({std::string(service), std::string(account)});
  return {};
}

void InMemorySecretStore::failWith(std::int32_t status) {
  const std::scoped_lock lock(mutex_);
  failure_ = status;
}

std::size_t InMemorySecretStore::itemCount() const {
  const std::scoped_lock lock(mutex_);
  return items_.size();
}

std::size_t InMemorySecretStore::callCount() const {
  const std::scoped_lock lock(mutex_);
  return calls_;
}

}  // namespace vorlix::testing
