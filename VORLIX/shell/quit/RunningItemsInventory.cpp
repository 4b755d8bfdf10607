/*
 * Turns the state of the running services into a list of categories for a quit to offer, each with
 * its wording, its count and a closure that stops the work. One builder per service reads that
 * service once and gives nullopt when there is nothing to show; collect() calls the builders in
 * order and keeps the results that hold a value. The closures refer to the services by reference,
 * so the services must outlive the inventory and its copies. Most stops read the service again
 * when they run, while the background jobs' stop is tied to the labels seen at gathering.
 */
#include "shell/quit/RunningItemsInventory.h"

#include <algorithm>
#include <memory>

#include "agent/mcp/AgentMCPServerBridge.h"
#include "base/AsciiText.h"
#include "base/BlockingPool.h"
#include "shell/quit/BoundedWait.h"

namespace vorlix {
namespace {

using Category = RunningItemsInventory::Category;

// The containers' stop waits this long for the engine, then lets the quit go on.
constexpr std::chrono::seconds container_stop_bound{5};

// The first four names joined by ", ", then " and <n> more" for the rest.
std::string namesWithMore(const std::vector<std::string>& names) {
  // Up to four names stand alone; six give "A, B, C, D and 2 more". An empty list gives an empty
  // text.
  constexpr std::size_t shown = 4;
  std::string text;
  for (std::size_t index = 0; index < std::min(shown, names.size()); ++index) {
    if (index > 0) text += ", ";
    text += names[index];
  }
  if (names.size() > shown) text += " and " + std::to_string(names.size() - shown) + " more";
  return text;
}

// "no <plural>", "1 <singular>", "<n> <plural>".
std::string counted(std::int64_t count, std::string_view singular, std::string_view plural, std::string_view none) {
  // Zero takes the caller's whole wording without a number in front; 1 gives "1 client connected"
  // and 3 gives "3 clients connected".
  if (count == 0) return std::string(none);
  return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

// Labels identify the jobs for the stop, display names are only for the dialog. This is the one
// category that is not stopped by default.
std::optional<Category> backgroundJobs(BackgroundJobs& manager) {
  std::vector<std::string> labels;
  std::vector<std::string> names;
  for (const BackgroundJob& job : manager.jobs()) {
    if (!job.running) continue;
    labels.push_back(job.label);
    names.push_back(job.displayName);
  }
  if (labels.empty()) return std::nullopt;
  return Category{
      .id = std::string(RunningItemsInventory::backgroundJobsID),
      .title = "Background jobs",
      .detail = namesWithMore(names),
      .count = std::int64_t(labels.size()),
      .canPersistAfterQuit = true,
      .defaultStopOnQuit = false,
      .stop =
          [&manager, labels] {
            // The list is read afresh for each label, since every removal may change it. A label
            // that has gone since the gathering is skipped, and a job added since is left alone
            // because its label was not captured.
            for (const std::string& label : labels) {
              const std::vector<BackgroundJob> current = manager.jobs();
              const auto job = std::ranges::find(current, label, &BackgroundJob::label);
              if (job != current.end()) manager.removeJob(*job);
            }
          },
  };
}

// The count follows the active tunnels, not the names: three active ids of which one has no preset
// give two names and a count of 3. The names come in the order of the ids, whatever the order of
// the presets.
std::optional<Category> portForwards(PortForwards& tunnels) {
  const std::set<std::string> active = tunnels.activeTunnelPresetIDs();
  if (active.empty()) return std::nullopt;
  const std::vector<PortForwardPreset> presets = tunnels.portForwardPresets();
  std::vector<std::string> names;
  for (const std::string& id : active) {
    const auto preset = std::ranges::find(presets, id, &PortForwardPreset::id);
    if (preset != presets.end()) names.push_back(preset->name);
  }
  return Category{
      .id = "portForwards",
      .title = "Port forwards",
      .detail = namesWithMore(names),
      .count = std::int64_t(active.size()),
      .canPersistAfterQuit = true,
      .defaultStopOnQuit = true,
      .stop = [&tunnels] { tunnels.stopAllTunnels(); },
  };
}

// Shows three reasons and then an ellipsis without a number, unlike the lists built by
// namesWithMore: four claims a to d read "a, b, c…".
std::optional<Category> sleepPreventionClaims(PowerAssertions& power) {
  const std::vector<std::string> reasons = power.holderReasons();
  if (reasons.empty()) return std::nullopt;
  constexpr std::size_t shown = 3;
  std::string detail;
  for (std::size_t index = 0; index < std::min(shown, reasons.size()); ++index) {
    if (index > 0) detail += ", ";
    detail += reasons[index];
  }
  if (reasons.size() > shown) detail += "…";
  return Category{
      .id = "awake",
      .title = "Sleep-prevention claims",
      .detail = std::move(detail),
      .count = std::int64_t(reasons.size()),
      .defaultStopOnQuit = true,
      .stop = [&power] { power.releaseAll(); },
  };
}

// The server is listed when it is exposed or still has a client, so a client that remains after
// exposure was turned off keeps it listed. Exposed without clients it still counts as one item,
// which keeps the total from showing zero for it.
std::optional<Category> mcpServer(AgentMCPServerBridge& bridge) {
  const AgentMCPServerBridge::State& state = bridge.state.get();
  if (!state.exposureEnabled && state.clientCount < 1) return std::nullopt;
  return Category{
      .id = "mcpServer",
      .title = "MCP server",
      .detail = counted(state.clientCount, "client connected", "clients connected", "no clients connected"),
      .count = std::max<std::int64_t>(state.clientCount, 1),
      .defaultStopOnQuit = true,
      .stop = [&bridge] { bridge.stop(); },
  };
}

// Zero turns leave early, so the empty wording given to counted() is not reached.
std::optional<Category> agentTurns(AgentTurns& agents) {
  const auto turns = std::int64_t(agents.managersWithTurnInProgress());
  if (turns == 0) return std::nullopt;
  return Category{
      .id = "agentStreams",
      .title = "Agent",
      .detail = counted(turns, "turn in progress", "turns in progress", ""),
      .count = turns,
      .defaultStopOnQuit = true,
      .stop = [&agents] { agents.stopAllTurnsForQuit(); },
  };
}

// The engine's stops run on a worker, one after the other; the main thread
// waits for them only so long.
void stopBuiltInContainers(Containers& engine) {
  // Read on the calling thread and copied into the worker's closure, so a worker that goes on
  // after the wait gave up does not depend on this stack frame. The engine is held by reference
  // and has to live that long.
  const std::vector<std::string> order = engine.engineOrder();
  (void)waitAtMost(container_stop_bound, [&engine, order](std::function<void()> done) {
    BlockingPool::shared().submit(Qos::userInitiated, [&engine, order, done = std::move(done)] {
      // done() follows the last stop, so the wait ends early only when every container has been
      // dealt with.
      for (const std::string& id : order) engine.stopContainer(id);
      done();
    });
  });
}

// Lowercasing lets both "Up 2 hours" and "up" count as running, while "Exited (0)" does not. The
// names serve the dialog only: the stop works through the engine's own order at the time it runs.
std::optional<Category> builtInContainers(Containers& engine) {
  std::vector<std::string> names;
  for (const ContainerEntry& entry : engine.containers()) {
    if (entry.runtime == Containers::builtInRuntime && asciiLowercased(entry.status).starts_with("up")) {
      names.push_back(entry.name);
    }
  }
  if (names.empty()) return std::nullopt;
  return Category{
      .id = "vorlixContainers",
      .title = "Containers",
      .detail = namesWithMore(names),
      .count = std::int64_t(names.size()),
      .defaultStopOnQuit = true,
      .stop = [&engine] { stopBuiltInContainers(engine); },
  };
}

// Each bot starts again at the next launch; the chats they held are written
// before the quit goes on.
void stopTelegramBridges(TelegramBridges& telegram, AgentSessionWrites& writes) {
  const std::vector<TelegramBridgeState> bridges = telegram.bridges();
  // Taken from the state before any bridge is stopped; one bridge with chats is enough to require
  // the write below.
  const bool heldChats = std::ranges::any_of(bridges, &TelegramBridgeState::hasChats);
  for (std::size_t bridge = 0; bridge < bridges.size(); ++bridge) telegram.stopBridge(bridge, false);
  if (!heldChats) return;
  writes.flushPendingWrites();
  // The barrier follows the flush so that writes the flush puts on the queue are waited for as
  // well. Without a queue there is nothing to wait for.
  if (SerialQueue* const queue = writes.writeQueue()) (void)queueBarrier(*queue);
}

// One running bridge brings up the category, but the chats are summed over all bridges, running or
// not: 2 on a running one and 1 on a stopped one read "3 active chats". No chats still count as
// one item.
std::optional<Category> telegramBridge(TelegramBridges& telegram, AgentSessionWrites& writes) {
  const std::vector<TelegramBridgeState> bridges = telegram.bridges();
  if (!std::ranges::any_of(bridges, &TelegramBridgeState::isRunning)) return std::nullopt;
  std::int64_t chats = 0;
  for (const TelegramBridgeState& bridge : bridges) chats += bridge.activeChatCount;
  return Category{
      .id = "telegram",
      .title = "Telegram bridge",
      .detail = counted(chats, "active chat", "active chats", "no active chats"),
      .count = std::max<std::int64_t>(chats, 1),
      .defaultStopOnQuit = true,
      .stop = [&telegram, &writes] { stopTelegramBridges(telegram, writes); },
  };
}

}  // namespace

// The order of this array is the order of the categories, and so also the order in which
// stopSelected runs their stops.
RunningItemsInventory RunningItemsInventory::collect(const RunningItemsServices& services) {
  RunningItemsInventory inventory;
  std::optional<Category> gathered[] = {
      backgroundJobs(services.backgroundJobs),
      portForwards(services.portForwards),
      sleepPreventionClaims(services.powerAssertions),
      mcpServer(services.mcpServer),
      agentTurns(services.agentTurns),
      builtInContainers(services.containers),
      telegramBridge(services.telegram, services.agentWrites),
  };
  for (std::optional<Category>& category : gathered) {
    if (category) inventory.categories.push_back(std::move(*category));
  }
  return inventory;
}

// Walking the categories instead of the ids fixes the order and drops unknown ids. A category
// without a stop is passed over, as calling an empty std::function would throw.
void RunningItemsInventory::stopSelected(const std::set<std::string>& ids) const {
  for (const Category& category : categories) {
    if (ids.contains(category.id) && category.stop) category.stop();
  }
}

std::set<std::string> RunningItemsInventory::defaultStopIDs() const {
  std::set<std::string> ids;
  for (const Category& category : categories) {
    if (category.defaultStopOnQuit) ids.insert(category.id);
  }
  return ids;
}

std::int64_t RunningItemsInventory::totalCount() const {
  std::int64_t total = 0;
  for (const Category& category : categories) total += category.count;
  return total;
}

}  // namespace vorlix
