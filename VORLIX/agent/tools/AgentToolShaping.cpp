#include "agent/tools/AgentToolShaping.h"

#include <string>
#include <utility>

#include "agent/safety/secrets/AgentSecretDetectorRegistry.h"

namespace vorlix {
namespace {

AgentToolRunner::Scrubber& installedScrubber() {
  static AgentToolRunner::Scrubber scrubber;
  return scrubber;
}

AgentSecretsScrubber::Scrubbed scrub(std::string_view text) {
  const AgentToolRunner::Scrubber& installed = installedScrubber();
  return installed ? installed(text) : AgentSecretsScrubber::scrub(text);
}

}  // namespace

void AgentToolRunner::installScrubber(Scrubber scrubber) { installedScrubber() = std::move(scrubber); }

AgentToolRunner::Result appendReplayMarker(AgentToolRunner::Result result, const std::optional<UUID>& surfaceId) {
  if (surfaceId) result.text += "\n\n[vorlix-replay surface=" + surfaceId->string() + "]";
  return result;
}

namespace AgentToolShaping {

AgentToolRunner::Result shaped(AgentToolRunner::Result result, std::string_view tool, bool skipRedaction) {
  if (!skipRedaction && !AgentSecretDetectorRegistry::unscannedResultTools().contains(tool)) {
    AgentSecretsScrubber::Scrubbed scrubbed = scrub(result.text);
    if (scrubbed.count > 0) {
      result.text = std::move(scrubbed.text) + "\n\n[scrubber: " + std::to_string(scrubbed.count) +
                    " credential(s) redacted before this output was shown]";
    }
  }
  const std::optional<UUID> surface = result.replaySurfaceId;
  return appendReplayMarker(std::move(result), surface);
}

}  // namespace AgentToolShaping
}  // namespace vorlix
