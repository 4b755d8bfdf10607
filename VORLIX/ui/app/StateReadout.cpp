/*
 * Builds the state object from the outside in: for each watched window it asks the registered
 * function for the tabs, turns them and their panes into JSON and adds what the providers of each
 * level return. The same tab lists serve the two lookups that find a pane's widget by focus or by
 * id. Key names are claimed separately, in one set per level that starts out with the built-in
 * keys, so a key that was claimed first replaces no built-in value.
 */
#include "ui/app/StateReadout.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <array>
#include <set>

#include "ui/app/ControlRegistry.h"
#include "ui/app/WindowWatch.h"

namespace vorlix::ui {
namespace {

// The sets stand in the order of StateLevel, whose value is the index: window is 1 and gets the
// set with "geometry". A new level needs a set here and a name in claimStateKey. A key added to
// the readouts below belongs in its set too, or a provider could take it.
std::set<std::string>& keysOf(StateLevel level) {
  static std::array<std::set<std::string>, 4> keys = {
      std::set<std::string>{"windows", "focus"},
      std::set<std::string>{"id", "title", "active", "visible", "geometry", "scale", "tabs"},
      std::set<std::string>{"id", "title", "selected", "panes"},
      std::set<std::string>{"id", "focused", "title", "grid"},
  };
  return keys[std::size_t(level)];
}

// Runs after the built-in keys are in place. Assigning by key would overwrite one of the same
// name, which is why keys are claimed beforehand.
template <typename Provider, typename... Arguments>
void addProvided(Json& object, const Providers<Provider>& providers, Arguments... arguments) {
  for (const auto& [key, provider] : providers) object[key] = provider(arguments...);
}

// Before a tab function is set, or after it is set to null, a window simply has no tabs.
std::vector<TestControl::Tab> tabsOf(QWidget* window) {
  const auto& tabs = ControlRegistry::shared().tabs;
  return tabs ? tabs(window) : std::vector<TestControl::Tab>{};
}

Json paneReadout(const TestControl::Pane& pane) {
  Json object = {{"id", pane.id}, {"focused", pane.focused}, {"title", pane.title},
                 {"grid", {pane.columns, pane.rows}}};
  addProvided(object, ControlRegistry::shared().pane, pane.view);
  return object;
}

Json tabReadout(const TestControl::Tab& tab) {
  Json panes = Json::array();
  for (const TestControl::Pane& pane : tab.panes) panes.push_back(paneReadout(pane));
  Json object = {{"id", tab.id}, {"title", tab.title}, {"selected", tab.selected}, {"panes", std::move(panes)}};
  addProvided(object, ControlRegistry::shared().tab, tab.page);
  return object;
}

// The selected tab of a window and the focused pane in it.
struct Focus {
  const TestControl::Tab* tab = nullptr;
  const TestControl::Pane* pane = nullptr;
};

// Only the first selected tab counts. Each tab may mark a pane as focused, so one in an unselected
// tab is passed over. Should several panes of the selected tab be marked, the last one wins;
// should none be, the tab is given without a pane.
Focus focusIn(const std::vector<TestControl::Tab>& tabs) {
  for (const TestControl::Tab& tab : tabs) {
    if (!tab.selected) continue;
    Focus focus{&tab};
    for (const TestControl::Pane& pane : tab.panes) {
      if (pane.focused) focus.pane = &pane;
    }
    return focus;
  }
  return {};
}

}  // namespace

void claimStateKey(StateLevel level, const std::string& key) {
  static constexpr const char* names[] = {"state key", "window state key", "tab state key", "pane state key"};
  claimName(keysOf(level), key, names[std::size_t(level)]);
}

Json stateReadout(WindowWatch& watch) {
  QWidget* const active = watch.activeWindow();
  // "active" comes from the watch but "focus" from Qt. When Qt has no active window, or one the
  // watch does not list, all three focus fields stay null.
  QWidget* const focused = QApplication::activeWindow();
  Json windows = Json::array();
  Json focus = {{"window", nullptr}, {"tab", nullptr}, {"pane", nullptr}};
  for (QWidget* window : watch.windows()) {
    const std::string id = watch.idOf(window);
    // Kept in a variable because focusIn below returns pointers into it.
    const std::vector<TestControl::Tab> tabs = tabsOf(window);
    Json tab_objects = Json::array();
    for (const TestControl::Tab& tab : tabs) tab_objects.push_back(tabReadout(tab));
    const QRect geometry = window->geometry();
    Json object = {{"id", id},
                   {"title", window->windowTitle().toStdString()},
                   {"active", window == active},
                   {"visible", window->isVisible()},
                   {"geometry", {geometry.x(), geometry.y(), geometry.width(), geometry.height()}},
                   {"scale", window->devicePixelRatioF()},
                   {"tabs", std::move(tab_objects)}};
    addProvided(object, ControlRegistry::shared().window, window);
    windows.push_back(std::move(object));
    if (window != focused) continue;
    focus["window"] = id;
    const Focus in_window = focusIn(tabs);
    if (in_window.tab != nullptr) focus["tab"] = in_window.tab->id;
    if (in_window.pane != nullptr) focus["pane"] = in_window.pane->id;
  }
  Json state = {{"windows", std::move(windows)}, {"focus", std::move(focus)}};
  addProvided(state, ControlRegistry::shared().state);
  return state;
}

QWidget* focusedPaneView(WindowWatch& watch) {
  QWidget* const window = watch.activeWindow();
  if (window == nullptr) return nullptr;
  // The list must be named here: passing the call's result straight to focusIn would leave the
  // pointers dangling.
  const std::vector<TestControl::Tab> tabs = tabsOf(window);
  const Focus focus = focusIn(tabs);
  return focus.pane != nullptr ? focus.pane->view : nullptr;
}

QWidget* paneView(WindowWatch& watch, std::string_view id) {
  for (QWidget* window : watch.windows()) {
    for (const TestControl::Tab& tab : tabsOf(window)) {
      for (const TestControl::Pane& pane : tab.panes) {
        // The view pointer is copied out, so it stays usable after the temporary tab list is gone.
        if (pane.id == id) return pane.view;
      }
    }
  }
  return nullptr;
}

}  // namespace vorlix::ui
