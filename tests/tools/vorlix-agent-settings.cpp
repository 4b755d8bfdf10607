// vorlix-agent's settings commands on the session store: a scope's
// effective settings, an update with a complete settings value, a
// project's removal and the names a project owns.

#include <optional>

#include "agent/store/AgentSessionStore.h"
#include "base/SharedJSONCoders.h"
#include "vorlix-agent.h"

namespace vorlix_agent {

using nlohmann::json;
using vorlix::AgentSessionStore;
using vorlix::ProjectAgentSettings;
using vorlix::UUID;

namespace {

json written(const ProjectAgentSettings& settings) {
  return json::parse(*vorlix::sharedISO8601Encoder.encode(settings));
}

// `settings [--project ID]`.
int effective(AgentSessionStore& store, const Args& args) {
  if (args.size() == 1) return printed(written(store.projectSettings(std::nullopt)));
  if (args.size() != 3 || args[1] != "--project") return badUsage();
  const std::optional<UUID> project = UUID::fromString(args[2]);
  if (!project) return failed("not an id: " + std::string(args[2]));
  return printed(written(store.projectSettings(project)));
}

// `settings-update FILE`: the effective settings of its scope afterwards.
int updated(AgentSessionStore& store, const Args& args) {
  if (args.size() != 2) return badUsage();
  const std::optional<std::string> bytes = fileText(args[1]);
  if (!bytes) return failed("cannot read " + std::string(args[1]));
  const vorlix::Expected<ProjectAgentSettings> settings =
      vorlix::sharedISO8601Decoder.decode<ProjectAgentSettings>(*bytes);
  if (!settings) return failed(settings.error().message);
  store.updateProjectSettings(*settings);
  return printed(written(store.projectSettings(settings->projectId)));
}

// `owned ID`: sorted, or null for a project that keeps its whole record or
// has no settings.
int owned(AgentSessionStore& store, const UUID& project) {
  const auto names = store.ownedFieldsByProject.find(project);
  if (names == store.ownedFieldsByProject.end()) return printed(nullptr);
  return printed(json(std::vector<std::string>(names->second.begin(), names->second.end())));
}

}  // namespace

int settings(AgentSessionStore& store, const Args& args) {
  if (args[0] == "settings") return effective(store, args);
  if (args[0] == "settings-update") return updated(store, args);
  if (args.size() != 2) return badUsage();
  const std::optional<UUID> project = UUID::fromString(args[1]);
  if (!project) return failed("not an id: " + std::string(args[1]));
  if (args[0] == "owned") return owned(store, *project);
  const bool removed = store.removeProjectSettings(*project);
  if (removed) store.saveProjectSettings();
  return printed({{"removed", removed}});
}

}  // namespace vorlix_agent
