#pragma once

// The actions a pane answers besides its own, by action id ("openInEditor:"):
// the menus send an id to the focused pane, and the parts that add commands
// to panes register theirs here. Main thread.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace vorlix {

class SurfaceViewModel;

class SurfaceActionHandlers {
 public:
  using Handler = std::function<void(SurfaceViewModel&)>;

  // A second handler for the same action takes its place.
  void add(std::string action, Handler handler) { handlers_.insert_or_assign(std::move(action), std::move(handler)); }
  // Null when nobody registered the action.
  const Handler* find(std::string_view action) const {
    const auto found = handlers_.find(action);
    return found == handlers_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace vorlix
