// Editing the sandbox's roots: what the allowed-folders controls call.

#include <algorithm>

#include "agent/safety/files/AgentSandbox.h"

namespace vorlix {

namespace {

// Compares spellings exactly, so callers must pass a normalised path. A refused path never reaches
// set, so nothing is published for it.
bool appended(Published<std::vector<std::string>>& list, std::string path) {
  if (path.empty() || std::ranges::find(list.get(), path) != list.get().end()) return false;
  std::vector<std::string> roots = list.get();
  roots.push_back(std::move(path));
  list.set(std::move(roots));
  return true;
}

// Takes out each copy of the path, since a list assigned directly may repeat one, and sets the
// list even when nothing matched.
void removed(Published<std::vector<std::string>>& list, const std::string& path) {
  std::vector<std::string> roots = list.get();
  std::erase(roots, path);
  list.set(std::move(roots));
}

}  // namespace

void AgentSandbox::savePersistentRoots() {
  // Stores the whole list, so roots that were assigned without saving go along with the next saved
  // edit.
  DefaultsValue::Array stored;
  for (const std::string& root : persistentRoots.get()) stored.emplace_back(root);
  services_.defaults->set(std::string(persistentRootsKey), std::move(stored));
}

bool AgentSandbox::addSessionRoot(std::string_view path) { return appended(sessionRoots, normalized(path)); }

bool AgentSandbox::addPersistentRoot(std::string_view path) {
  if (!appended(persistentRoots, normalized(path))) return false;
  savePersistentRoots();
  return true;
}

void AgentSandbox::removeSessionRoot(std::string_view path) { removed(sessionRoots, normalized(path)); }

void AgentSandbox::removePersistentRoot(std::string_view path) {
  // Normalised as on adding, so "/a/" removes the entry "/a".
  removed(persistentRoots, normalized(path));
  savePersistentRoots();
}

}  // namespace vorlix
