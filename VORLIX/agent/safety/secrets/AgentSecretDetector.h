#pragma once

// What every secret detector offers the registry.

#include <string>
#include <string_view>
#include <vector>

#include "agent/safety/secrets/AgentSecretFinding.h"

namespace vorlix {

class AgentSecretDetector {
 public:
  virtual ~AgentSecretDetector() = default;

  // Stable: the key of its switch and its findings' detector id.
  virtual const std::string& id() const = 0;
  // Whether it can run now.
  virtual bool isAvailable() const = 0;
  // Its raw findings, not merged.
  virtual std::vector<AgentSecretFinding> scan(std::u16string_view text) const = 0;
};

// The built-in rules, "built-in-regex".
class BuiltInRegexDetector final : public AgentSecretDetector {
 public:
  const std::string& id() const override;
  bool isAvailable() const override { return true; }
  std::vector<AgentSecretFinding> scan(std::u16string_view text) const override;
};

// The vault's values, "vault-values": every literal occurrence of each
// value of the installed snapshot, in snapshot order.
class AccessKeyVaultDetector final : public AgentSecretDetector {
 public:
  const std::string& id() const override;
  bool isAvailable() const override { return true; }
  std::vector<AgentSecretFinding> scan(std::u16string_view text) const override;
};

}  // namespace vorlix
