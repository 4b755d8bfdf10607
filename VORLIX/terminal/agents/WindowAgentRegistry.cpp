/*
 * Keeps one entry per window: its address, a weak reference to its agent and the observer of its
 * close notice. That notice lets the agent wind down and then drops the entry. Queries lock the
 * weak references and pass over agents that are gone; dead entries are swept along the way, even
 * by the const lookup. Questions about chats also ask the background host, while
 * isProjectStreaming looks at the windows alone.
 */
#include "terminal/agents/WindowAgentRegistry.h"

#include <algorithm>

#include "platform/WindowSystem.h"

namespace vorlix {

WindowAgentRegistry::WindowAgentRegistry(Services services) : services_(std::move(services)) {}

// The observers' callbacks capture `this`, so none may stay registered once the registry is gone.
WindowAgentRegistry::~WindowAgentRegistry() {
  for (const Entry& entry : entries_) services_.notifications.removeObserver(entry.willCloseObserver);
}

// Removing first keeps a window from having two entries, and takes the old close observer away
// with the old entry. The manager must already be owned by a shared pointer, else weak_from_this()
// is empty and the entry is dead from the start.
void WindowAgentRegistry::registerManager(AgentManager& manager, PlatformWindow& window) {
  remove(window);
  const std::weak_ptr<AgentManager> weak = manager.weak_from_this();
  const PlatformWindow* const key = &window;
  const ObserverToken observer = services_.notifications.addObserver(
      WindowSystem::windowWillClose, key, [this, key, weak](const Notification&) { closing(*key, weak); });
  entries_.push_back({key, weak, observer});
}

void WindowAgentRegistry::unregister(PlatformWindow& window) { remove(window); }

// The pointer returned does not keep the agent alive: the lock is released at once, so it is good
// only while an owner holds the agent. A dead entry is erased on the spot.
AgentManager* WindowAgentRegistry::manager(const PlatformWindow& window) const {
  const auto found = std::ranges::find(entries_, &window, &Entry::window);
  if (found == entries_.end()) return nullptr;
  AgentManager* const live = found->manager.lock().get();
  if (live == nullptr) remove(window);
  return live;
}

// In order of registration. The pointers are non-owning, so callers use them at once and do not
// store them.
std::vector<AgentManager*> WindowAgentRegistry::allManagers() const {
  std::vector<AgentManager*> live;
  for (const Entry& entry : entries_) {
    if (AgentManager* const manager = entry.manager.lock().get()) live.push_back(manager);
  }
  return live;
}

AgentManager* WindowAgentRegistry::managerHostingSession(const UUID& sessionId) const {
  for (AgentManager* const manager : allManagers()) {
    if (const auto session = manager->session(); session && session->id == sessionId) return manager;
  }
  return services_.backgroundHost().hostedManager(sessionId);
}

// Prompts waiting in a queue count only for background chats; a window's agent has to be streaming
// the chat or running tools. The asking agent is left out of both searches.
bool WindowAgentRegistry::isSessionBusyElsewhere(const UUID& sessionId, const AgentManager* asking) const {
  const auto busy = [&](const std::vector<AgentManager*>& managers, bool countQueued) {
    return std::ranges::any_of(managers, [&](const AgentManager* manager) {
      return manager != asking && manager->isBusy(sessionId, countQueued);
    });
  };
  return busy(allManagers(), false) || busy(services_.backgroundHost().hostedManagers(), true);
}

bool WindowAgentRegistry::isProjectStreaming(const UUID& projectId) const {
  return std::ranges::any_of(allManagers(), [&](const AgentManager* manager) {
    return manager->projectId() == projectId && manager->isStreaming();
  });
}

void WindowAgentRegistry::projectWasDeleted(const UUID& projectId) {
  services_.backgroundHost().projectWasRemoved(projectId);
  for (AgentManager* const manager : allManagers()) {
    if (manager->projectId() != projectId) continue;
    // The turn is stopped while the agent still has its project. The project is then cleared
    // before projectIdDidChange, which does nothing for an agent still in the previous one.
    if (manager->isStreaming()) manager->stopTurn();
    manager->setProjectId(std::nullopt);
    manager->projectIdDidChange(projectId);
  }
  removeDeadEntries();
}

std::vector<AgentManager*> WindowAgentRegistry::busyManagers() const {
  std::vector<AgentManager*> managers = allManagers();
  for (AgentManager* const hosted : services_.backgroundHost().hostedManagers()) {
    // A hosted manager may also be registered for a window; it is listed once, so that stopAllBusy
    // does not stop it twice.
    if (std::ranges::find(managers, hosted) == managers.end()) managers.push_back(hosted);
  }
  std::erase_if(managers, [](const AgentManager* manager) {
    return !manager->isStreaming() && !manager->hasToolTasksInFlight();
  });
  return managers;
}

void WindowAgentRegistry::flushAll() {
  services_.backgroundHost().flushAll();
  for (AgentManager* const manager : allManagers()) {
    // The queue goes into the chat first, so that the save written next includes it.
    manager->persistPromptQueue();
    manager->flushPendingSave();
  }
  removeDeadEntries();
}

void WindowAgentRegistry::stopAllBusy() {
  removeDeadEntries();
  // Listed before any agent is stopped, as stopping changes the very state that busyManagers()
  // asks about.
  const std::vector<AgentManager*> busy = busyManagers();
  for (AgentManager* const manager : busy) {
    manager->stopTurn();
    manager->persistPromptQueue();
    manager->flushPendingSave();
  }
  // With no agent stopped, the store is neither flushed nor waited for.
  if (busy.empty()) return;
  if (AgentSessionIndex* const store = services_.chatStore()) {
    // In this order, since the wait covers only writes queued before it.
    store->flushPendingWrites();
    store->waitForPendingWrites();
  }
}

// Const so that lookups can drop dead entries. It erases from entries_, so it must not be called
// while iterating over them.
void WindowAgentRegistry::remove(const PlatformWindow& window) const {
  const auto found = std::ranges::find(entries_, &window, &Entry::window);
  if (found == entries_.end()) return;
  services_.notifications.removeObserver(found->willCloseObserver);
  entries_.erase(found);
}

void WindowAgentRegistry::removeDeadEntries() const {
  // The windows are gathered first because remove() erases from entries_ and would invalidate the
  // loop's iterators.
  std::vector<const PlatformWindow*> dead;
  for (const Entry& entry : entries_) {
    if (entry.manager.expired()) dead.push_back(entry.window);
  }
  for (const PlatformWindow* const window : dead) remove(*window);
}

void WindowAgentRegistry::closing(const PlatformWindow& window, const std::weak_ptr<AgentManager>& manager) {
  // The agent is told before its entry goes, so looking it up by window still works during the
  // wind-down; the lock keeps it alive through the call.
  if (const std::shared_ptr<AgentManager> live = manager.lock()) live->handleWindowClosing();
  remove(window);
}

}  // namespace vorlix
