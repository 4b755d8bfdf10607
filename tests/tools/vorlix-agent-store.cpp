// vorlix-agent's store commands: the session store made in the data folder
// of the environment exactly as at launch, then asked one thing.

#include <optional>

#include "agent/store/AgentSessionStore.h"
#include "base/JSONCoder.h"
#include "base/MainThread.h"
#include "vorlix-agent.h"

namespace vorlix_agent {

using nlohmann::json;
using vorlix::AgentSessionStore;
using vorlix::UUID;

namespace {

// Records with their dates as the store's files write them.
template <class T>
json stored(const T& value) {
  const vorlix::DateCodingScope scope(vorlix::DateCodingStrategy::iso8601);
  return json(value);
}

json idsOf(const std::map<UUID, vorlix::AgentSession>& sessions) {
  json ids = json::array();
  for (const auto& [id, _] : sessions) ids.push_back(id.string());
  return ids;
}

// `list`, or `active`/`archived` with an optional "--project ID".
int listed(AgentSessionStore& store, const Args& args) {
  if (args[0] == "list") return args.size() == 1 ? printed(stored(store.metas.get())) : badUsage();
  std::optional<UUID> project;
  if (args.size() == 3 && args[1] == "--project") {
    project = UUID::fromString(args[2]);
    if (!project) return failed("not an id: " + std::string(args[2]));
  } else if (args.size() != 1) {
    return badUsage();
  }
  return printed(stored(args[0] == "active" ? store.activeMetas(project) : store.archivedMetas(project)));
}

std::optional<std::vector<UUID>> ids(const Args& args) {
  std::vector<UUID> found;
  for (std::size_t index = 1; index < args.size(); ++index) {
    const std::optional<UUID> id = UUID::fromString(args[index]);
    if (!id) return std::nullopt;
    found.push_back(*id);
  }
  return found;
}

}  // namespace

int store(const Args& given) {
  Args args = given;
  vorlix::MainThread::adopt();
  if (args.size() >= 2 && args[0] == "--now") {
    const std::optional<vorlix::Date> now = vorlix::Date::parseIso8601(args[1]);
    if (!now) return badUsage();
    AgentSessionStore::prepareShared(vorlix::Environment::process(), [now = *now] { return now; });
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() < 2 || args[0] != "store") return badUsage();
  args.erase(args.begin());
  const std::optional<std::vector<UUID>> named = ids(args);
  AgentSessionStore& store = AgentSessionStore::shared();
  if (args[0] == "list" || args[0] == "active" || args[0] == "archived") return listed(store, args);
  if (!named) return badUsage();
  if (args[0] == "load" && named->size() == 1) {
    const auto loaded = store.loadSession(named->front());
    return loaded ? printed(stored(*loaded)) : failed(loaded.error().message);
  }
  if (args[0] == "cache-demo" && !named->empty()) {
    for (const UUID& id : *named) (void)store.loadSession(id);
    return printed(idsOf(store.sessionCache));
  }
  return badUsage();
}

}  // namespace vorlix_agent
