#pragma once

// The access-key vault as tool calls use it: the "{{key:NAME}}" placeholder
// a call's arguments may hold, its substitution by the key's value, and the
// note of a key's use. The vault itself is not in this build: the store in
// place refuses every substitution, so a call holding a placeholder never
// runs with the placeholder as its value, and offers the secret scanner no
// values. A vault installs itself in its place. Main thread, but for the
// value snapshot.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/core/InstalledSlot.h"
#include "agent/safety/secrets/AccessKeyValueSnapshot.h"
#include "base/IcuRegex.h"
#include "base/UUID.h"

namespace vorlix {

class AccessKeyStore : public InstalledSlot<AccessKeyStore>, public AccessKeyValueSnapshot {
 public:
  struct NothingSubstituted {};
  struct Substituted {
    nlohmann::json input;
    // The keys used, in the order they were substituted.
    std::vector<std::string> keyIds;
  };
  struct Failed {
    std::string message;
  };
  using Substitution = std::variant<NothingSubstituted, Substituted, Failed>;

  // Installs itself as the secret scanner's value snapshot.
  AccessKeyStore();
  // Takes itself out of the snapshot slot when it is there.
  ~AccessKeyStore() override;
  AccessKeyStore(const AccessKeyStore&) = delete;
  AccessKeyStore& operator=(const AccessKeyStore&) = delete;

  // Two opening braces, blanks, "key", a colon, the key's name, two closing
  // braces; without case. Compiled once.
  static const IcuRegex& placeholderPattern();
  static bool holdsPlaceholder(std::string_view text);

  virtual Substitution substitutePlaceholders(const nlohmann::json& input, const std::optional<UUID>& projectId,
                                              const std::optional<std::string>& mcpClientId);
  virtual void recordUse(const std::string& keyId, const std::optional<std::string>& mcpClientId);

  std::vector<std::string> valueSnapshot() const override { return {}; }
};

}  // namespace vorlix
