/*
 * Lets the test control read and drive the queue panel. The tab state provider reads the widgets
 * of a page's Queue panel, and only while it is on the screen. Requests act on the active terminal
 * window: "showQueuePanel" opens its sidebar at the queue, and "queuePanel" works on the view
 * model, applying settings, enqueuing the draft if asked and answering with the model's state.
 * That model is the sidebar's own when the window has a sidebar, else one kept for the window
 * until it closes, so "queuePanel" needs no visible panel.
 */
#include "ui/app/QueuePanelCommands.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/NotificationCenter.h"
#include "base/WindowId.h"
#include "platform/WindowSystem.h"
#include "terminal/queue/QueueSidebarViewModel.h"
#include "terminal/sidebar/RightSidebarPanelRegistry.h"
#include "terminal/windows/TerminalController.h"
#include "ui/app/ControlCommands.h"
#include "ui/terminal/queue/QueueComposerField.h"
#include "ui/terminal/queue/QueueRowList.h"
#include "ui/terminal/queue/TerminalQueueSidebarView.h"
#include "ui/terminal/sidebar/TerminalRightSidebarHostingView.h"
#include "ui/terminal/sidebar/TerminalRightSidebarView.h"
#include "ui/terminal/sidebar/WindowRightSidebar.h"
#include "ui/terminal/windows/TabPage.h"

namespace vorlix::ui {
namespace {

// The key window when it is a terminal window, else the one new tabs join.
PlatformWindow* activeTerminalWindow() {
  WindowSystem& system = WindowSystem::shared();
  // A key window without a terminal controller is passed over for the main window, and that one
  // likewise for the preferred parent's. Null when none of the three gives a window.
  for (PlatformWindow* const window : {system.keyWindow(), system.mainWindow()}) {
    if (window != nullptr && BaseTerminalController::controllerOf(*window) != nullptr) return window;
  }
  TerminalController* const parent = TerminalController::preferredParent();
  return parent != nullptr ? parent->window() : nullptr;
}

// The panel model of each window asked about, until the window closes:
// the model holds the window's panes, which must go with it.
class QueuePanels {
 public:
  // Never removed: the holder lives with the process.
  QueuePanels() {
    // One observer serves all windows and learns from the sender which one is closing. Erasing the
    // id of a window never asked about does nothing.
    NotificationCenter::shared().addObserver(WindowSystem::windowWillClose, nullptr,
                                                        [this](const Notification& note) {
                                                          const auto* const window =
                                                              static_cast<const PlatformWindow*>(note.sender);
                                                          if (window != nullptr) panels_.erase(window->id());
                                                        });
  }

  QueueSidebarViewModel* of(PlatformWindow& window) {
    // The first request for a window makes an empty entry here. If no panel can be made the entry
    // stays null, and the next request tries again.
    std::shared_ptr<SidebarVMBase>& panel = panels_[window.id()];
    if (panel == nullptr) {
      panel = RightSidebarPanelRegistry::shared().makePanel(RightSidebarTab::queue, {.hostWindow = &window});
      if (panel != nullptr) panel->setHostWindow(&window);
    }
    // The registry gives the base type; null comes back both for no panel and for one of another
    // type.
    return dynamic_cast<QueueSidebarViewModel*>(panel.get());
  }

 private:
  std::map<WindowId, std::shared_ptr<SidebarVMBase>> panels_;
};

// The window's right sidebar's model once the sidebar is there, else one
// of its own.
QueueSidebarViewModel* panelOf(PlatformWindow& window) {
  const auto* const page = dynamic_cast<const TabPage*>(&window);
  // A sidebar that exists decides the answer, even when its queue model is null. A window asked
  // about earlier may still have a model in the map; once its sidebar is there, that model is no
  // longer used.
  if (TerminalRightSidebarHostingView* const sidebar = page != nullptr ? existingWindowRightSidebar(*page) : nullptr) {
    return dynamic_cast<QueueSidebarViewModel*>(sidebar->viewModel().queueViewModel());
  }
  // Emptied as the windows close, before the application quits.
  static auto* const panels = new QueuePanels;
  return panels->of(window);
}

// The Queue panel the page's right sidebar shows; none while it shows
// another tab or is hidden.
const TerminalQueueSidebarView* shownPanel(const QWidget* page) {
  const auto* const tab = dynamic_cast<const TabPage*>(page);
  const TerminalRightSidebarHostingView* const sidebar = tab != nullptr ? existingWindowRightSidebar(*tab) : nullptr;
  // A sidebar that exists but is hidden counts as no panel.
  if (sidebar == nullptr || !sidebar->isVisible()) return nullptr;
  // The cast doubles as the test for the selected tab: the page of another tab is no queue view
  // and gives null.
  const auto* const panel = dynamic_cast<const TerminalQueueSidebarView*>(sidebar->sidebarView().tabPage());
  return panel != nullptr && panel->isVisible() ? panel : nullptr;
}

// Reads labels and rows as the user sees them, where `readout` below reads the model; the two can
// be compared in a test.
Json shownPanelReadout(const TerminalQueueSidebarView& panel) {
  Json rows = Json::array();
  for (const QueueRow* const row : panel.rowList().rows()) {
    Json badges = Json::array();
    for (const QString& badge : row->badgeTexts()) badges.push_back(badge.toStdString());
    rows.push_back({{"index", row->unified().inPaneIndex},
                    {"text", row->unified().entry.text},
                    {"next", row->nextLabel() != nullptr},
                    {"badges", std::move(badges)}});
  }
  const QWidget& composer = panel.composer();
  // The origin is in screen coordinates, so "composer" is [x, y, width, height] of a rectangle
  // that a test can aim its input at.
  const QPoint origin = composer.mapToGlobal(QPoint(0, 0));
  Json banner = nullptr;
  // isHidden asks about the banner's own flag, not whether its parents are on the screen. While it
  // is set, "banner" stays null.
  if (!panel.banner().isHidden()) {
    banner = {{"title", panel.bannerTitle().text().toStdString()}, {"detail", panel.bannerDetail().text().toStdString()}};
  }
  return {{"target", panel.targetLabel().text().toStdString()},
          {"rows", std::move(rows)},
          {"composer", {origin.x(), origin.y(), composer.width(), composer.height()}},
          {"banner", std::move(banner)}};
}

void showQueuePanel(TestControl::Reply& reply) {
  // The cast gives null for a null window too, so the one test below covers both no window and a
  // window that is no tab page.
  auto* const page = dynamic_cast<TabPage*>(activeTerminalWindow());
  if (page == nullptr) return reply(failure("no terminal window to show the queue panel in"));
  TerminalRightSidebarHostingView& sidebar = windowRightSidebar(*page);
  // The tab is chosen before the sidebar is shown, so that it does not come up with another tab
  // first.
  sidebar.viewModel().setSelectedTab(RightSidebarTab::queue);
  sidebar.show();
  reply({{"ok", true}});
}

// Applies the keys the request holds and leaves the settings of absent keys alone. The order is
// scope, flags, draft, and the first bad value ends it with its message. For {"scope": "tab",
// "autoRun": 1} the scope is set, then "autoRun is a boolean" comes back, because 1 is a number,
// and a draft in the same request is not reached.
std::optional<std::string> applySettings(const Json& request, QueueSidebarViewModel& panel) {
  if (const auto scope = request.find("scope"); scope != request.end()) {
    const std::optional<QueueSidebarViewModel::Scope> parsed =
        scope->is_string() ? fromRawValue<QueueSidebarViewModel::Scope>(scope->get<std::string>()) : std::nullopt;
    if (!parsed) return "scope is tab, project or global";
    panel.setScope(*parsed);
  }
  using Setter = void (QueueSidebarViewModel::*)(bool);
  // Pairs each key with its setter, so a further switch needs only a line here.
  const std::pair<const char*, Setter> flags[] = {{"autoRun", &QueueSidebarViewModel::setAutoRun},
                                                  {"pressEnter", &QueueSidebarViewModel::setPressEnter},
                                                  {"stopOnError", &QueueSidebarViewModel::setStopOnError}};
  for (const auto& [key, set] : flags) {
    const auto given = request.find(key);
    if (given == request.end()) continue;
    if (!given->is_boolean()) return std::string(key) + " is a boolean";
    (panel.*set)(given->get<bool>());
  }
  if (const auto draft = request.find("draft"); draft != request.end()) {
    if (!draft->is_string()) return "draft is a string";
    // This only fills in the draft; it is queued when the request also has "enqueue" true.
    panel.draftCommand.set(draft->get<std::string>());
  }
  return std::nullopt;
}

Json readout(const QueueSidebarViewModel& panel) {
  Json entries = Json::array();
  for (const QueueSidebarViewModel::UnifiedEntry& unified : panel.entries().get()) {
    entries.push_back({{"text", unified.entry.text}, {"pane", unified.pane.label}, {"position", unified.inPaneIndex}});
  }
  // The notice is optional: without one "abortNotice" is null, else it gives the exit code and the
  // number of entries dropped.
  const std::optional<QueueSidebarViewModel::AbortNotice>& notice = panel.abortNotice.get();
  return {{"ok", true},
          {"targetLabel", panel.targetLabel().get()},
          {"entries", std::move(entries)},
          {"abortNotice", notice ? Json{{"exitCode", notice->exitCode}, {"droppedCount", notice->droppedCount}}
                                 : Json(nullptr)}};
}

}  // namespace

// The provider is asked with a page, so each tab has its own "queuePanel": null unless that page
// shows the panel.
void addQueuePanelReadout() {
  TestControl::addTabStateProvider("queuePanel", [](QWidget* page) -> Json {
    const TerminalQueueSidebarView* const panel = shownPanel(page);
    return panel != nullptr ? shownPanelReadout(*panel) : Json();
  });
}

// The result says whether the request was one of these two operations, not whether it succeeded. A
// failure has already been replied to and returns true; false leaves the reply unused for the
// caller.
bool runQueuePanelRequest(const Json& request, TestControl::Reply& reply) {
  if (request.value("op", "") == "showQueuePanel") {
    showQueuePanel(reply);
    return true;
  }
  if (request.value("op", "") != "queuePanel") return false;
  PlatformWindow* const window = activeTerminalWindow();
  QueueSidebarViewModel* const panel = window != nullptr ? panelOf(*window) : nullptr;
  if (panel == nullptr) {
    reply(failure("no terminal window with a queue panel"));
    return true;
  }
  // A bad setting ends the request here, so nothing is enqueued after an error.
  if (const std::optional<std::string> error = applySettings(request, *panel)) {
    reply(failure(*error));
    return true;
  }
  // Comes after the settings and before the readout, so that one request can do it all: {"op":
  // "queuePanel", "draft": "ls", "enqueue": true} sets the draft, queues it and then reads the
  // entries.
  if (request.value("enqueue", false)) panel->enqueueDraft();
  reply(readout(*panel));
  return true;
}

}  // namespace vorlix::ui
