/*
 * Two detectors that turn UTF-16 text into findings: one passes it to the scrubber's rules, the
 * other searches it for each value in the installed vault snapshot. Neither merges overlaps; the
 * registry does that once all findings are together.
 */
#include "agent/safety/secrets/AgentSecretDetector.h"

#include "agent/safety/secrets/AccessKeyValueSnapshot.h"
#include "agent/safety/secrets/AgentSecretsScrubber.h"
#include "agent/safety/secrets/ExternalCLIDetector.h"
#include "base/IcuRegex.h"

namespace vorlix {

// The name is static because callers get a reference that must outlive the call.
const std::string& BuiltInRegexDetector::id() const {
  static const std::string name = "built-in-regex";
  return name;
}

std::vector<AgentSecretFinding> BuiltInRegexDetector::scan(std::u16string_view text) const {
  return AgentSecretsScrubber::ruleMatches(text);
}

const std::string& AccessKeyVaultDetector::id() const {
  static const std::string name = "vault-values";
  return name;
}

std::vector<AgentSecretFinding> AccessKeyVaultDetector::scan(std::u16string_view text) const {
  std::vector<AgentSecretFinding> findings;
  if (text.empty()) return findings;
  // The snapshot is a copy: the source's lock is not held while searching.
  for (const std::string& value : AccessKeyValueSnapshot::installed().valueSnapshot()) {
    // Converted to UTF-16 to match the text; a value occurring twice yields two findings.
    for (const Utf16Range& range : ExternalCLIDetector::literalRanges(text, toUtf16(value))) {
      findings.push_back({id(), "vault-key", range.location, range.length});
    }
  }
  return findings;
}

}  // namespace vorlix
