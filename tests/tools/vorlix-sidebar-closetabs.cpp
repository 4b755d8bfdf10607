// vorlix-sidebar's tab moves and bulk closes: reordering the pages of a
// frame by a drop in the tab list, the close-tabs menu, and the picker.

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Environment.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/FakeWindowSystem.h"
#include "terminal/session/SessionStore.h"
#include "terminal/sidebar/CloseTabsMenuBarModel.h"
#include "terminal/sidebar/CloseTabsPickerModel.h"
#include "terminal/sidebar/RecentFoldersStore.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "vorlix-sidebar.h"

namespace {

using nlohmann::json;
using Model = vorlix::TerminalSidebarViewModel;

// Malformed JSON throws from the parser and any other JSON value throws here. Both are
// std::exceptions, which runCloseTabsCommand reports with exit status 2.
json requestObject(std::string_view text) {
  json value = json::parse(text);
  if (!value.is_object()) throw std::invalid_argument("the request is a JSON object");
  return value;
}

std::size_t count(const json& request, const char* key) {
  const auto found = request.find(key);
  if (found == request.end() || !found->is_number_unsigned()) {
    throw std::invalid_argument(std::string(key) + " is a count");
  }
  return found->get<std::size_t>();
}

// One frame of inert pages over stores in a folder of its own, the model
// attached to its selected page.
class Frame {
 public:
  // Needs at least one page and a selected index below the page count; moveTab checks both first.
  // The environment points the data folder and the temporary root into the frame's own folder and
  // knows no account home, so stores that follow it stay out of the user's real data.
  explicit Frame(std::size_t pages, std::size_t selected)
      : environment{.variables = {{"XDG_DATA_HOME", (folder.path() / "data").string()}},
                    .user = ::getuid(),
                    .accountHome = [](uid_t) { return std::optional<std::string>(); },
                    .temporaryRoot = folder.path() / "tmp"} {
    // This sets a process-wide pointer to a member of the frame, so only one frame can be in use
    // at a time.
    vorlix::WindowSystem::install(&desktop);
    for (std::size_t page = 0; page < pages; ++page) {
      windows.push_back(std::make_unique<vorlix::testing::FakePlatformWindow>());
      desktop.add(*windows.back());
      // Each page joins the group of the page before it, which builds one group in creation order.
      // A single page never gets here and so has no group.
      if (page > 0) windows[page - 1]->addTabbedWindow(*windows[page], vorlix::TabOrdering::above);
    }
    windows.at(selected)->makeKey();
    model = vorlix::SidebarVMBase::make<Model>(Model::Services{.defaults = &defaults,
                                                               .center = nullptr,
                                                               .queue = &queue,
                                                               .archives = &archives,
                                                               .sessions = &sessions,
                                                               .pins = &pins,
                                                               .recentFolders = &recents,
                                                               .runtimeOf = {},
                                                               .activityOf = {},
                                                               .hasImage = {},
                                                               .agentOf = {},
                                                               .now = {}});
    // The host must be known before the refresh, which fills the tab list from it. moveTab indexes
    // that list straight after construction.
    model->setHostWindow(windows[selected].get());
    model->refresh();
  }
  // The body runs before the members are destroyed, so the global pointer is cleared while the
  // fake desktop it names still exists.
  ~Frame() { vorlix::WindowSystem::install(nullptr); }
  // The stores and the model are given addresses of this object's members, and the window system
  // points at one too; a copy would still refer to the first frame.
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  // Translates a window id back to the position its page was created at, so a reordered frame can
  // be described in the request's own numbering. Throws when no page has the id.
  std::size_t originalOf(vorlix::WindowId id) const {
    for (std::size_t page = 0; page < windows.size(); ++page) {
      if (windows[page]->id() == id) return page;
    }
    throw std::logic_error("a page left the frame");
  }

  // The declaration order matters. The folder comes first because the environment and the defaults
  // take paths from it, the queue precedes the defaults and the sessions, and the stores follow
  // what they refer to. The model is last, so its pointer is released before anything it was given
  // goes away.
  vorlix::testing::TemporaryFolder folder;
  vorlix::Environment environment;
  vorlix::testing::ManualMainQueue queue;
  vorlix::Defaults defaults{folder.path() / "defaults", queue};
  vorlix::testing::FakeWindowSystem desktop;
  vorlix::ArchiveStore archives{defaults, environment};
  vorlix::SessionStore sessions{{.environment = &environment, .queue = &queue, .notifications = nullptr, .now = {}}};
  vorlix::TabPinStore pins{environment};
  vorlix::RecentFoldersStore recents{defaults, environment};
  std::vector<std::unique_ptr<vorlix::testing::FakePlatformWindow>> windows;
  std::shared_ptr<Model> model;
};

// Performs one drop on a fresh frame and reports the resulting order, the selected page and
// whether the tab list was published again. The whole request is checked before the move, and
// every failure is an exception.
json moveTab(std::string_view text) {
  const json request = requestObject(text);
  const std::size_t pages = count(request, "tabs");
  const std::size_t selected = count(request, "selected");
  if (pages == 0 || selected >= pages) throw std::invalid_argument("selected is one of the tabs");
  Frame frame(pages, selected);
  std::vector<Model::DisplayedTab> shown;
  const auto displayed = request.find("displayed");
  if (displayed == request.end() || !displayed->is_array()) throw std::invalid_argument("displayed is an array");
  for (const json& position : *displayed) {
    const std::size_t index = position.get<std::size_t>();
    if (index >= pages) throw std::invalid_argument("a displayed position is one of the tabs");
    // Pairs the position with the tab the model lists there. This has to happen before the list is
    // emptied below.
    shown.push_back({.index = index, .tab = frame.model->tabs.get()[index]});
  }
  // Positions must strictly rise, so duplicates are refused as well. Gaps are fine: with three
  // tabs, [0, 2] passes, while [2, 0] and [1, 1] throw.
  for (std::size_t place = 1; place < shown.size(); ++place) {
    if (shown[place].index <= shown[place - 1].index) throw std::invalid_argument("displayed is in tab order");
  }
  // Emptied so that any refresh shows, even one that finds the same tabs.
  frame.model->tabs.set({});
  frame.model->displayedTabs.set(shown);
  bool refreshed = false;
  // Connected only after the list was emptied, so that the emptying does not itself count as a
  // refresh.
  const vorlix::Connection watch = frame.model->tabs.changed.connect([&](const auto&) { refreshed = true; });
  frame.model->moveTab(count(request, "source"), count(request, "destination"));
  // A lone page has no group: it stays the frame's one tab.
  const vorlix::TabGroup* const group = frame.windows[selected]->tabGroup();
  if (group == nullptr) return {{"order", {0}}, {"current", 0}, {"refreshed", refreshed}};
  // The entries are creation positions in their new order: if the first of three pages ends up
  // last, this reads [1, 2, 0]. "current" uses the same numbering.
  json order = json::array();
  for (const vorlix::WindowId id : group->windows()) order.push_back(frame.originalOf(id));
  return {{"order", order}, {"current", frame.originalOf(group->selectedWindow())}, {"refreshed", refreshed}};
}

// Needs no window: the menu bar model is computed from the numbers in the request alone. Both
// counts are required, while "scopedToProject" defaults to false.
json closeMenu(std::string_view text) {
  const json request = requestObject(text);
  const vorlix::CloseTabsMenuBarModel bar{.count = count(request, "count"),
                                          .inactiveCount = count(request, "inactiveCount"),
                                          .scopedToProject = request.value("scopedToProject", false)};
  json items = json::array();
  for (const vorlix::CloseTabsMenuBarModel::Entry& entry : bar.items()) {
    // An entry without a title is kept, with null, so the array has the same length and order as
    // the menu.
    items.push_back({{"title", entry.title ? json(*entry.title) : json(nullptr)}, {"enabled", entry.enabled}});
  }
  return {{"title", bar.title()}, {"tooltip", bar.tooltip()}, {"countText", bar.countText()}, {"items", items}};
}

// The switch has no default, which lets a compiler warn when a new Body value is not handled here.
// The empty string is reached only by a value outside the three.
const char* bodyName(vorlix::CloseTabsPickerModel::Body body) {
  switch (body) {
    case vorlix::CloseTabsPickerModel::Body::loading:
      return "loading";
    case vorlix::CloseTabsPickerModel::Body::empty:
      return "empty";
    case vorlix::CloseTabsPickerModel::Body::rows:
      return "rows";
  }
  return "";
}

// The picker's session: the sheet is made by "open" with what "scoped" and
// "rows" set before.
class PickerSession {
 public:
  // Runs one command line and returns its answer. "scoped", "rows" and "open" work at any time,
  // and the rest need an open picker. Bad input throws, which closePicker turns into an "error"
  // line.
  std::string answer(const std::string& line) {
    const std::string verb = line.substr(0, line.find(' '));
    // "toggle 7" splits into "toggle" and "7". A line without a blank is all verb, and the size
    // test then avoids taking a substring past its end.
    const std::string rest = line.size() > verb.size() ? line.substr(verb.size() + 1) : "";
    if (verb == "scoped") {
      if (rest != "true" && rest != "false") throw std::invalid_argument("scoped true|false");
      scoped_ = rest == "true";
      return "ok";
    }
    if (verb == "rows") {
      // Cleared before the JSON is parsed, so after a failed command the list holds only the rows
      // read before the failure. "id" is required in each row; "title" and "agentActive" have
      // defaults.
      rows_.clear();
      for (const json& row : json::parse(rest)) {
        rows_.push_back({.id = vorlix::WindowId{row.at("id").get<std::uint64_t>()},
                         .title = row.value("title", ""),
                         .agentActive = row.value("agentActive", false)});
      }
      return "ok";
    }
    if (verb == "open") {
      closed_.reset();
      // Opening again replaces the picker along with its selection. scopedToProject is copied now,
      // but loadRows reads rows_ each time it is called, so rows set after "open" are seen by a
      // later load. The callbacks hold this, so the session must outlive the picker and stay in
      // place.
      picker_ = std::make_unique<vorlix::CloseTabsPickerModel>(vorlix::CloseTabsPickerModel::Inputs{
          .loadRows = [this] { return rows_; },
          .scopedToProject = scoped_,
          .onCancel = [] {},
          .onClose = [this](const std::set<vorlix::WindowId>& ids) { closed_ = ids; }});
      return "ok";
    }
    // Everything below uses the picker. An unknown verb sent before "open" therefore gets this
    // message and not "unknown command".
    if (!picker_) throw std::invalid_argument("open the picker first");
    if (verb == "load") picker_->load();
    if (verb == "all") picker_->selectAll();
    if (verb == "none") picker_->selectNone();
    if (verb == "inactive") picker_->selectInactiveOnly();
    if (verb == "toggle") {
      // std::stoull throws when the text does not start with a number, so the selection is left as
      // it was.
      const vorlix::WindowId id{std::stoull(rest)};
      picker_->setTicked(id, !picker_->isTicked(id));
    }
    if (verb == "load" || verb == "all" || verb == "none" || verb == "inactive" || verb == "toggle") return "ok";
    if (verb == "state") return state().dump();
    if (verb == "close") {
      // Reset first, so that a value found after confirm() can only come from this call. When the
      // picker does not call onClose, closed_ stays empty and the answer is "disabled".
      closed_.reset();
      picker_->confirm();
      if (!closed_) return "disabled";
      json ids = json::array();
      for (const vorlix::WindowId id : *closed_) ids.push_back(id.value);
      return ids.dump();
    }
    throw std::invalid_argument("unknown command " + verb);
  }

 private:
  // Called only past the check for an open picker in answer, so picker_ is set.
  json state() const {
    json selection = json::array();
    for (const vorlix::WindowId id : picker_->selection()) selection.push_back(id.value);
    return {{"title", picker_->title()},
            {"status", picker_->status()},
            {"body", bodyName(picker_->body())},
            {"quickEnabled", picker_->quickSelectionEnabled()},
            {"inactiveEnabled", picker_->inactiveOnlyEnabled()},
            {"closeTitle", picker_->closeTitle()},
            {"closeEnabled", picker_->closeEnabled()},
            {"selection", selection}};
  }

  bool scoped_ = false;
  std::vector<vorlix::CloseTabsPickerRow> rows_;
  std::unique_ptr<vorlix::CloseTabsPickerModel> picker_;
  // The ids last passed to onClose. No value means nothing was closed since the latest "open" or
  // "close" began.
  std::optional<std::set<vorlix::WindowId>> closed_;
};

}  // namespace

// Serves commands until standard input ends and then returns 0, even if some lines failed. Blank
// lines are skipped and get no answer.
int closePicker() {
  PickerSession session;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    // Caught per line, so a bad command costs one "error" answer and the open picker keeps its
    // state for the next.
    try {
      std::printf("%s\n", session.answer(line).c_str());
    } catch (const std::exception& error) {
      std::printf("error %s\n", error.what());
    }
    // Standard output is usually fully buffered on a pipe. Without the flush, a caller that waits
    // for each answer before sending the next command would hang.
    std::fflush(stdout);
  }
  return 0;
}

// args must not be empty. Returns no value when the command is not one of these three or has the
// wrong number of arguments, which leaves it to the caller; otherwise the exit status.
std::optional<int> runCloseTabsCommand(const std::vector<std::string_view>& args) {
  const std::string_view command = args[0];
  std::optional<std::string> answer;
  try {
    if (command == "move-tab" && args.size() == 2) answer = moveTab(args[1]).dump();
    if (command == "close-menu" && args.size() == 2) answer = closeMenu(args[1]).dump();
    if (command == "close-all" && args.size() == 2) answer = closeAll(args[1]).dump();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorlix-sidebar: %s\n", error.what());
    return 2;
  }
  // The answer is printed only once it is complete, so a command that throws writes nothing to
  // standard output.
  if (!answer) return std::nullopt;
  std::printf("%s\n", answer->c_str());
  return 0;
}
