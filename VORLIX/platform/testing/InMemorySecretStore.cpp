/*
 * Keeps secrets in a map keyed by service and account, with a second map of shadow rows laid over
 * it. Calls of the store interface take the mutex and then pass through enter, which counts them
 * and hands back the failure in force, so a failing call returns before it touches either map.
 * Adding and replacing change the items alone. The methods a test uses to set failures and look
 * inside take the same mutex but skip enter, so they are not counted.
 */
#include "platform/testing/InMemorySecretStore.h"

namespace vorlix::testing {

namespace {

std::pair<std::string, std::string> keyOf(std::string_view service, std::string_view account) {
  return {std::string(service), std::string(account)};
}

}  // namespace

// The caller must already hold the mutex, which is not recursive. The general failure wins over
// the call's own: with failure_ at 5 and ownFailure at 7 the result is 5, and with failure_ at 0
// it is 7.
std::int32_t InMemorySecretStore::enter(std::int32_t ownFailure) {
  ++calls_;
  return failure_ != 0 ? failure_ : ownFailure;
}

std::expected<std::optional<std::string>, std::int32_t> InMemorySecretStore::read(std::string_view service,
                                                                                   std::string_view account) {
  const std::scoped_lock lock(mutex_);
  if (const std::int32_t failure = enter(read_failure_)) return std::unexpected(failure);
  const Key key = keyOf(service, account);
  if (const auto shadowed = shadows_.find(key); shadowed != shadows_.end()) {
    return std::optional<std::string>{shadowed->second.bytes};
  }
  const auto found = items_.find(key);
  // A missing item is a success holding an empty optional, which keeps it apart from a failed
  // read.
  if (found == items_.end()) return std::optional<std::string>{};
  return std::optional<std::string>{found->second};
}

std::expected<bool, std::int32_t> InMemorySecretStore::addIfAbsent(std::string_view service, std::string_view account,
                                                                   std::string_view bytes) {
  const std::scoped_lock lock(mutex_);
  if (const std::int32_t failure = enter(add_failure_)) return std::unexpected(failure);
  // An item already there keeps its bytes and the answer is false. Shadows are not consulted, so
  // an account with only a shadow still gets an item and true, while reads go on giving the
  // shadow's bytes.
  return items_.try_emplace(keyOf(service, account), bytes).second;
}

std::expected<void, std::int32_t> InMemorySecretStore::replace(std::string_view service, std::string_view account,
                                                               std::string_view bytes) {
  const std::scoped_lock lock(mutex_);
  if (const std::int32_t failure = enter(0)) return std::unexpected(failure);
  items_.insert_or_assign(keyOf(service, account), std::string(bytes));
  return {};
}

std::expected<bool, std::int32_t> InMemorySecretStore::exists(std::string_view service, std::string_view account) {
  const std::scoped_lock lock(mutex_);
  if (const std::int32_t failure = enter(0)) return std::unexpected(failure);
  const Key key = keyOf(service, account);
  return items_.contains(key) || shadows_.contains(key);
}

std::expected<void, std::int32_t> InMemorySecretStore::removeAll(std::string_view service, std::string_view account) {
  const std::scoped_lock lock(mutex_);
  if (const std::int32_t failure = enter(0)) return std::unexpected(failure);
  const Key key = keyOf(service, account);
  items_.erase(key);
  // A shadow that is not removable stays and the call still succeeds, so exists remains true
  // afterwards.
  if (const auto shadowed = shadows_.find(key); shadowed != shadows_.end() && shadowed->second.removable) {
    shadows_.erase(shadowed);
  }
  return {};
}

void InMemorySecretStore::failWith(std::int32_t status) {
  const std::scoped_lock lock(mutex_);
  failure_ = status;
}

void InMemorySecretStore::failReadsWith(std::int32_t status) {
  const std::scoped_lock lock(mutex_);
  read_failure_ = status;
}

void InMemorySecretStore::failAddsWith(std::int32_t status) {
  const std::scoped_lock lock(mutex_);
  add_failure_ = status;
}

void InMemorySecretStore::shadow(std::string_view service, std::string_view account, std::string_view bytes,
                                 bool removable) {
  const std::scoped_lock lock(mutex_);
  shadows_.insert_or_assign(keyOf(service, account), Shadow{std::string(bytes), removable});
}

std::optional<std::string> InMemorySecretStore::stored(std::string_view service, std::string_view account) const {
  const std::scoped_lock lock(mutex_);
  const auto found = items_.find(keyOf(service, account));
  if (found == items_.end()) return std::nullopt;
  return found->second;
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
