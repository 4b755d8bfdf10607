/*
 * Keeps the installed source in an atomic pointer, with an empty source standing in for null, so
 * callers get a usable reference either way.
 */
#include "agent/safety/secrets/AccessKeyValueSnapshot.h"

#include <atomic>

namespace vorlix {
namespace {

class EmptyAccessKeyValues final : public AccessKeyValueSnapshot {
 public:
  std::vector<std::string> valueSnapshot() const override { return {}; }
};

const EmptyAccessKeyValues emptyAccessKeyValues;
std::atomic<const AccessKeyValueSnapshot*> installedAccessKeyValues{nullptr};

}  // namespace

const AccessKeyValueSnapshot& AccessKeyValueSnapshot::installed() {
  // Loaded once, so the null test and the dereference see the same pointer even if install runs in
  // between.
  const AccessKeyValueSnapshot* source = installedAccessKeyValues.load(std::memory_order_acquire);
  return source != nullptr ? *source : emptyAccessKeyValues;
}

void AccessKeyValueSnapshot::install(const AccessKeyValueSnapshot* source) {
  installedAccessKeyValues.store(source, std::memory_order_release);
}

}  // namespace vorlix
