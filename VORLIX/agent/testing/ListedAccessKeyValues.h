#pragma once

// A vault snapshot of given values, kept as the vault keeps its own: those
// of at least 10 characters, longest first. Installs itself for its life.

#include <mutex>
#include <string>
#include <vector>

#include "agent/safety/secrets/AccessKeyValueSnapshot.h"

namespace vorlix::testing {

class ListedAccessKeyValues final : public AccessKeyValueSnapshot {
 public:
  explicit ListedAccessKeyValues(std::vector<std::string> values = {});
  ~ListedAccessKeyValues() override;
  ListedAccessKeyValues(const ListedAccessKeyValues&) = delete;
  ListedAccessKeyValues& operator=(const ListedAccessKeyValues&) = delete;

  // Any thread.
  void set(std::vector<std::string> values);
  std::vector<std::string> valueSnapshot() const override;

 private:
  mutable std::mutex lock_;
  std::vector<std::string> values_;
};

}  // namespace vorlix::testing
