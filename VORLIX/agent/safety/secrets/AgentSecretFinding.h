#pragma once

// One secret found in a text: which detector found it, what it is, and
// where it lies in UTF-16 code units of the scanned text.

#include <cstdint>
#include <limits>
#include <string>

namespace vorlix {

struct AgentSecretFinding {
  // The location of a finding that lies nowhere.
  static constexpr std::int64_t noLocation = std::numeric_limits<std::int64_t>::max();

  std::string detectorID;
  // The rule name, "vault-key", or the scanner's kind behind its prefix.
  std::string kind;
  std::int64_t location = noLocation;
  std::int64_t length = 0;

  std::int64_t end() const { return location + length; }
  friend bool operator==(const AgentSecretFinding&, const AgentSecretFinding&) = default;
};

}  // namespace vorlix
