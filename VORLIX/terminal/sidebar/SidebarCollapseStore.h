#pragma once

// Which sidebar sections the user folded, per project and for no project,
// remembered across launches. A section's key is its scope (the project's
// id in upper case, or "global"), "|" and its name; the whole map is stored
// as one dictionary under one user-defaults key on every change. Entries
// are never removed. Main thread.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/Defaults.h"
#include "base/Published.h"
#include "base/UUID.h"

namespace vorlix {

class SidebarCollapseStore {
 public:
  using State = std::map<std::string, bool, std::less<>>;

  static constexpr const char* defaultsKey = "vorlix.sidebar.collapse.state.v1";

  // Made and loaded on first use, over the standard defaults.
  static SidebarCollapseStore& shared();

  // A stored value that is not a dictionary of Booleans is ignored whole.
  explicit SidebarCollapseStore(Defaults& defaults);
  SidebarCollapseStore(const SidebarCollapseStore&) = delete;
  SidebarCollapseStore& operator=(const SidebarCollapseStore&) = delete;

  // True for a folded section.
  Published<State> state;

  static std::string key(const std::optional<UUID>& project, std::string_view section);

  bool isCollapsed(const std::optional<UUID>& project, std::string_view section, bool defaultValue) const;
  void setCollapsed(bool collapsed, const std::optional<UUID>& project, std::string_view section);

  // A disclosure control's view of one section: true while it is open.
  // Reads the store afresh each time.
  class ExpandedBinding {
   public:
    bool get() const { return !store_->isCollapsed(project_, section_, !expandedByDefault_); }
    void set(bool expanded) const { store_->setCollapsed(!expanded, project_, section_); }

   private:
    friend class SidebarCollapseStore;
    ExpandedBinding(SidebarCollapseStore& store, std::optional<UUID> project, std::string section,
                    bool expandedByDefault)
        : store_(&store), project_(project), section_(std::move(section)), expandedByDefault_(expandedByDefault) {}

    SidebarCollapseStore* store_;
    std::optional<UUID> project_;
    std::string section_;
    bool expandedByDefault_;
  };

  ExpandedBinding expandedBinding(const std::optional<UUID>& project, std::string_view section,
                                  bool expandedByDefault);

 private:
  Defaults* defaults_;
};

}  // namespace vorlix
