// Scrubbing: every finding of the detectors that apply replaced by its marker.

#include "agent/safety/secrets/AgentSecretDetectorRegistry.h"
#include "agent/safety/secrets/AgentSecretsScrubber.h"

namespace vorlix::AgentSecretsScrubber {

std::u16string replaceFindings(std::u16string text, const std::vector<AgentSecretFinding>& findings, int& count) {
  // From the end towards the start, so that the ranges still to replace keep
  // their places.
  for (const AgentSecretFinding& finding : findings) {
    if (finding.location == AgentSecretFinding::noLocation || finding.location < 0 || finding.length < 1 ||
        finding.end() > static_cast<std::int64_t>(text.size())) {
      continue;
    }
    text.replace(static_cast<std::size_t>(finding.location), static_cast<std::size_t>(finding.length),
                 toUtf16("[REDACTED:" + finding.kind + "]"));
    ++count;
  }
  return text;
}

Scrubbed scrub(std::string_view text) {
  if (text.empty()) return {std::string(text), 0};
  const std::u16string wide = toUtf16(text);
  const std::vector<AgentSecretFinding> findings = AgentSecretDetectorRegistry::findings(wide);
  int count = 0;
  std::u16string scrubbed = replaceFindings(wide, findings, count);
  // Without a marker the text goes back as it came, bytes that are not UTF-8
  // included.
  if (count == 0) return {std::string(text), 0};
  return {toUtf8(scrubbed), count};
}

}  // namespace vorlix::AgentSecretsScrubber
