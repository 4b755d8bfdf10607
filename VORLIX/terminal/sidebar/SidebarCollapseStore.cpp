/*
 * Keeps a map from section key to folded flag in memory and mirrors it to user defaults. The
 * stored map is loaded once, in the constructor; after that, lookups read the map in memory and
 * setCollapsed writes all of it back. A binding holds no flag of its own and goes through the same
 * two calls with the sense reversed.
 */
#include "terminal/sidebar/SidebarCollapseStore.h"

#include <utility>

namespace vorlix {

namespace {

// One entry that is not a Boolean voids the whole stored map.
std::optional<SidebarCollapseStore::State> storedState(const Defaults& defaults) {
  const std::optional<DefaultsValue::Dictionary> stored = defaults.dictionaryValue(SidebarCollapseStore::defaultsKey);
  if (!stored) return std::nullopt;
  SidebarCollapseStore::State state;
  for (const auto& [key, value] : *stored) {
    // Null when the value has another type, such as the integer 1.
    const bool* const collapsed = value.get<bool>();
    if (collapsed == nullptr) return std::nullopt;
    state.emplace(key, *collapsed);
  }
  return state;
}

}  // namespace

SidebarCollapseStore& SidebarCollapseStore::shared() {
  static SidebarCollapseStore store(Defaults::standard());
  return store;
}

SidebarCollapseStore::SidebarCollapseStore(Defaults& defaults) : defaults_(&defaults) {
  // With nothing usable stored the map stays empty, and lookups answer with the caller's default.
  if (std::optional<State> stored = storedState(defaults)) state.set(std::move(*stored));
}

std::string SidebarCollapseStore::key(const std::optional<UUID>& project, std::string_view section) {
  // No project and "prompts.recent" give "global|prompts.recent".
  return (project ? project->string() : std::string("global")) + "|" + std::string(section);
}

bool SidebarCollapseStore::isCollapsed(const std::optional<UUID>& project, std::string_view section,
                                       bool defaultValue) const {
  const auto found = state.get().find(key(project, section));
  return found == state.get().end() ? defaultValue : found->second;
}

void SidebarCollapseStore::setCollapsed(bool collapsed, const std::optional<UUID>& project,
                                        std::string_view section) {
  // Edited as a copy and set whole, so the change goes through Published.
  State next = state.get();
  next[key(project, section)] = collapsed;
  state.set(std::move(next));
  DefaultsValue::Dictionary stored;
  for (const auto& [entry, value] : state.get()) stored.emplace(entry, value);
  defaults_->set(defaultsKey, std::move(stored));
}

SidebarCollapseStore::ExpandedBinding SidebarCollapseStore::expandedBinding(const std::optional<UUID>& project,
                                                                          std::string_view section,
                                                                          bool expandedByDefault) {
  // The binding owns a copy of the section name but just points at the store, which must outlive
  // it.
  return ExpandedBinding(*this, project, std::string(section), expandedByDefault);
}

}  // namespace vorlix
