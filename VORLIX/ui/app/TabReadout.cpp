/*
 * Registers the keys and commands through which the test control reads and drives terminal tabs.
 * addTabReadout stores a callback for each key; a callback narrows the widget it is given by a
 * cast and answers null when the widget is of another type or the value has no source. Frame keys
 * read through the frame's selected page, controller keys through the page's TerminalController.
 * The commands go the other way: they check the request, find their tab with targetTab, act on it
 * and send the outcome through the reply.
 */
#include "ui/app/TabReadout.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <optional>

#include "bridge/SurfaceViewModel.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"
#include "terminal/windows/WindowZoom.h"
#include "ui/app/ControlCommands.h"
#include "ui/app/SplitTreeReadout.h"
#include "ui/app/TestControl.h"
#include "ui/kit/TabStrip.h"
#include "shell/AppDelegate.h"
#include "ui/terminal/sidebar/SidebarExpandRail.h"
#include "ui/terminal/sidebar/SidebarResizeHandle.h"
#include "ui/terminal/sidebar/TerminalRightSidebarHostingView.h"
#include "ui/terminal/sidebar/TerminalSidebarLayoutView.h"
#include "ui/terminal/sidebar/WindowRightSidebar.h"
#include "ui/terminal/windows/FloatingPane.h"
#include "ui/terminal/windows/TabAccessory.h"
#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/TerminalViewContainer.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

// Json() is null, so an unset id reaches the test as null and not as an empty string.
Json idOrNull(const std::optional<UUID>& id) { return id ? Json(id->string()) : Json(); }

// Null both for a page without a controller and for one whose controller is another kind of
// BaseTerminalController, so the result has to be checked before use.
TerminalController* controllerOf(const TabPage& page) {
  return dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(page));
}

// The page's tab button in its frame's coordinates, found by comparing the button's window id with
// the page's. Null when the page is in no frame or the strip has no button for it.
Json stripRect(const TabPage& page) {
  const WindowFrame* const frame = page.windowFrame();
  if (frame == nullptr) return Json();
  for (const TabButton* button : frame->tabStrip().tabButtons()) {
    if (button->window() != page.id()) continue;
    const QPoint origin = button->mapTo(frame, QPoint(0, 0));
    // Four plain numbers in braces make a JSON array: a button at (120, 4) of 200 by 28 pixels is
    // answered as [120,4,200,28].
    return {origin.x(), origin.y(), button->width(), button->height()};
  }
  return Json();
}

// Whether the tab's button is shown whole: neither scrolled out of the strip
// nor cut by its edges.
Json stripInSight(const TabPage& page) {
  const WindowFrame* const frame = page.windowFrame();
  if (frame == nullptr) return Json();
  for (const TabButton* button : frame->tabStrip().tabButtons()) {
    // visibleRegion leaves out what the ancestors clip: a button 100 pixels wide with 30 of them
    // scrolled away has a region 70 wide, which differs from its rect and gives false. A hidden
    // button has an empty region, and isVisible rules it out first.
    if (button->window() == page.id()) return button->isVisible() && button->visibleRegion() == QRegion(button->rect());
  }
  return Json();
}

// A widget's rectangle in global screen pixels, null while it is not shown.
Json screenRect(const QWidget& widget) {
  if (!widget.isVisible()) return Json();
  // Global pixels, where stripRect counts from the frame's corner: the two can be compared only
  // after adding the frame's own position.
  const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
  return {origin.x(), origin.y(), widget.width(), widget.height()};
}

// Two conditions must hold for a rectangle: the handle is active, and screenRect finds it shown.
// Either one failing gives null.
Json handleRect(const SidebarResizeHandle& handle) { return handle.isActive() ? screenRect(handle) : Json(); }

// The raw value of the right sidebar's selected tab; null without one.
Json rightSidebarTabOf(const TabPage& page) {
  const TerminalRightSidebarHostingView* const sidebar = existingWindowRightSidebar(page);
  return sidebar != nullptr ? Json(std::string(sidebar->viewModel().selectedTab().get().rawValue())) : Json();
}

// The collapsed flags come from the layout's state, the widths and the right sidebar's visibility
// from its presentation, and the rectangles from the widgets themselves. A page whose arrangement
// is missing or of another type answers null as a whole.
Json sidebarsOf(const TabPage& page) {
  const auto* const layout = dynamic_cast<const TerminalSidebarLayoutView*>(page.sidebarArrangement());
  if (layout == nullptr) return Json();
  const SidebarLayoutState& state = layout->state();
  const SidebarLayoutState::Presentation& shown = state.presentation();
  // Json takes a braced list for an object when each element is a pair led by a string, as at both
  // depths here. An element of another shape would turn its whole list into an array.
  return {
      {"left",
       {{"width", shown.leftWidth}, {"collapsed", state.isLeftSidebarCollapsed()}, {"handle", handleRect(layout->leftHandle())}}},
      {"right",
       {{"width", shown.rightWidth},
        {"collapsed", state.isRightSidebarCollapsed()},
        {"visible", shown.rightSidebarVisible},
        {"selectedTab", rightSidebarTabOf(page)},
        {"handle", handleRect(layout->rightHandle())}}},
      {"expandRail", screenRect(layout->expandRail())},
  };
}

// A key of the tabs that have a terminal controller.
template <typename Read>
void addControllerKey(const char* key, Read read) {
  // The reader is copied into the callback, which runs when the state is asked for, long after
  // this function has returned. It may take a reference because a missing controller is answered
  // with null before it is called.
  TestControl::addTabStateProvider(key, [read](QWidget* widget) -> Json {
    const auto* const page = dynamic_cast<const TabPage*>(widget);
    const TerminalController* const controller = page != nullptr ? controllerOf(*page) : nullptr;
    return controller != nullptr ? read(*controller) : Json();
  });
}

// A key of the frames.
template <typename Read>
void addFrameKey(const char* key, Read read) {
  // These keys describe the window through its selected page, so switching tabs changes their
  // answers. A window of another type, or a frame without a selected page, answers null.
  TestControl::addWindowStateProvider(key, [read](QWidget* window) -> Json {
    const auto* const frame = dynamic_cast<const WindowFrame*>(window);
    const TabPage* const selected = frame != nullptr ? frame->selectedPage() : nullptr;
    return selected != nullptr ? read(*selected) : Json();
  });
}

// The tab named, else the selected one of the focused frame, else of the
// frame shown last.
TabPage* targetTab(const Json& request) {
  // Once the request has a "tab", that alone decides: a value that matches no page, or is no
  // string, ends in null and does not fall back to the active window. So {"tab":"t7"} finds the
  // page numbered 7 in whichever frame holds it, or fails.
  const auto named = request.find("tab");
  if (named != request.end()) {
    for (const WindowFrame* frame : WindowFrame::all()) {
      for (TabPage* page : frame->pages()) {
        // The type is tested first because get_ref throws on a value that is no string.
        if (named->is_string() && tabIdOf(*page) == named->get_ref<const std::string&>()) return page;
      }
    }
    return nullptr;
  }
  // An active window of another type, such as a dialog, fails the cast, and the search goes on to
  // the list of frames.
  if (const auto* const active = dynamic_cast<const WindowFrame*>(QApplication::activeWindow())) {
    return active->selectedPage();
  }
  const std::vector<WindowFrame*> frames = WindowFrame::all();
  return frames.empty() ? nullptr : frames.back()->selectedPage();
}

// What the menu item sending the action stands for: an identifier's text
// reads as the identifier.
MenuRepresentedObject representedOf(const Json& request) {
  // A missing "represented", or one that is no string, gives an empty object and no error.
  const auto represented = request.find("represented");
  if (represented == request.end() || !represented->is_string()) return {};
  const std::string& text = represented->get_ref<const std::string&>();
  // The id is tried before the plain text, so a string that parses as a UUID is never passed on as
  // text.
  if (const std::optional<UUID> id = UUID::fromString(text)) return *id;
  return text;
}

// Runs an action on the target tab. The tab and its controller are settled before the action's
// name is looked at, so an unknown action on a missing tab is answered with "no such tab".
void perform(const Json& request, TestControl::Reply reply) {
  const auto action = request.find("action");
  if (action == request.end() || !action->is_string()) return reply(failure("bad request"));
  TabPage* const page = targetTab(request);
  TerminalController* const controller = page != nullptr ? controllerOf(*page) : nullptr;
  if (controller == nullptr) return reply(failure("no such tab"));
  // The split drop gets the first claim on the request; when it returns true, the lookup by action
  // name and the reply below are skipped. The reply is passed without a move because the paths
  // below still need it.
  if (performSplitDrop(request, *controller, reply)) return;
  if (!ControllerActions::perform(*controller, action->get_ref<const std::string&>(), representedOf(request))) {
    return reply(failure("unknown action"));
  }
  reply({{"ok", true}});
}

Json menuStateName(MenuItemState state) {
  switch (state) {
    case MenuItemState::on:
      return "on";
    case MenuItemState::off:
      return "off";
    case MenuItemState::mixed:
      return "mixed";
  }
  // Reached only by a value that none of the cases names. With no default label, a compiler can
  // still warn when an enumerator is added and left out here.
  return Json();
}

// How the tab's controller shows a menu item of the action.
void validate(const Json& request, TestControl::Reply reply) {
  const auto action = request.find("action");
  if (action == request.end() || !action->is_string()) return reply(failure("bad request"));
  TabPage* const page = targetTab(request);
  TerminalController* const controller = page != nullptr ? controllerOf(*page) : nullptr;
  if (controller == nullptr) return reply(failure("no such tab"));
  // The item goes in with just its action and represented object. Its state and title are read for
  // the reply after validateMenuItem has had it, so that call has to stay ahead of the reply.
  MenuItem item{.action = action->get<std::string>(), .representedObject = representedOf(request)};
  const bool enabled = controller->validateMenuItem(item);
  reply({{"ok", true}, {"enabled", enabled}, {"state", menuStateName(item.state)}, {"title", item.title}});
}

// The mode's name while the window's style is in fullscreen.
Json fullscreenOf(const TerminalController& controller) {
  const std::shared_ptr<FullscreenStyle>& style = controller.fullscreenStyle;
  // A style object may exist while the window is outside fullscreen, so its presence alone does
  // not decide the answer.
  if (style == nullptr || !style->isFullscreen()) return Json();
  return Json(std::string(style->fullscreenMode().rawValue()));
}

Json floatingPaneOf(const TabPage& page) {
  // The ui:: prefix picks the function for a page's content, declared in vorlix::ui, over this one
  // of the same name.
  const FloatingPaneOverlay* const overlay = page.content() != nullptr ? ui::floatingPaneOf(*page.content()) : nullptr;
  if (overlay == nullptr) return Json();
  // isHidden looks at the overlay's own flag: an overlay that was shown still reads as visible
  // while its window or a parent is not on screen, where isVisible would say false.
  return {{"visible", !overlay->isHidden()}};
}

// Lower case gives a colour a single spelling: digits A to F come out as a to f, so tests can
// compare the text directly.
Json hexOrNull(const std::optional<Rgba>& color) {
  if (!color) return Json();
  QString hex = QString::fromStdString(color->hexString()).toLower();
  return Json(hex.toStdString());
}

// The button stays the strip's; the pointer is meant for reading at once and not for keeping. Null
// without a frame or a matching button.
const TabButton* tabButtonOf(const TabPage& page) {
  const WindowFrame* const frame = page.windowFrame();
  if (frame == nullptr) return nullptr;
  for (const TabButton* button : frame->tabStrip().tabButtons()) {
    if (button->window() == page.id()) return button;
  }
  return nullptr;
}

// What the tab's accessory shows.
Json accessoryOf(const TabPage& page) {
  const TabButton* const button = tabButtonOf(page);
  if (button == nullptr) return Json();
  const TabColorDot* const dot = tabColorDotOf(*button);
  const QToolButton* const reset = resetZoomTabButtonOf(*button);
  // isVisibleTo(button) asks whether the dot would show if the button did, so a hidden window or
  // strip does not change the answer. The reset button below is judged in the same way.
  const bool dotShown = dot != nullptr && dot->isVisibleTo(button);
  return {{"dot", dotShown ? hexOrNull(displayColor(dot->tabColor())) : Json()},
          {"label", button->keyEquivalentLabel()->text().toStdString()},
          {"resetZoomVisible", reset != nullptr && reset->isVisibleTo(button)}};
}

// The colour and shade of the row, and where it is in the frame.
Json chromeOf(const WindowFrame& frame) {
  const TabPage* const page = frame.selectedPage();
  if (page == nullptr || !page->chrome) return Json();
  const QWidget& row = frame.tabRow();
  // Stays null while the row is hidden within the frame; the background and shade are answered all
  // the same.
  Json rect;
  if (row.isVisibleTo(&frame)) {
    const QPoint origin = row.mapTo(&frame, QPoint(0, 0));
    rect = {origin.x(), origin.y(), row.width(), row.height()};
  }
  return {{"background", hexOrNull(page->chrome->background)}, {"dark", page->chrome->dark}, {"rowRect", rect}};
}

// Sets a tab's colour by its raw value.
void setTabColor(const Json& request, TestControl::Reply reply) {
  // The request, the colour and the tab are checked before the page is touched, so a failed
  // request leaves the tab's colour as it was.
  const auto color = request.find("color");
  // Json stores 3.0 as a floating-point number, so it is refused here just as the string "3" is.
  if (color == request.end() || !color->is_number_integer()) return reply(failure("bad request"));
  const std::optional<TerminalTabColor> chosen = terminalTabColorFromRaw(color->get<int>());
  if (!chosen) return reply(failure("no such colour"));
  // A page is enough here: unlike perform and validate, this command asks for no controller.
  TabPage* const page = targetTab(request);
  if (page == nullptr) return reply(failure("no such tab"));
  page->setTabColor(*chosen);
  reply({{"ok", true}});
}

}  // namespace

// Page 12 gives "t12". targetTab compares with this same text, so an id read from "selectedTab"
// can be sent back as a request's "tab".
std::string tabIdOf(const TabPage& page) { return "t" + std::to_string(page.id().value); }

// Only stores callbacks and reads nothing yet, so no window has to exist at this point. Values are
// fetched anew at each request and follow later changes.
void addTabReadout() {
  TestControl::addWindowStateProvider("decorated", [](QWidget* window) {
    // Read from the flags the window was given: it counts as decorated unless it asks for no
    // frame, whatever the window manager draws.
    return Json(!window->windowFlags().testFlag(Qt::FramelessWindowHint));
  });
  addFrameKey("selectedTab", [](const TabPage& page) { return Json(tabIdOf(page)); });
  addFrameKey("floating", [](const TabPage& page) { return Json(page.level() == WindowLevel::floating); });
  addFrameKey("level", [](const TabPage& page) {
    // Only the floating level has a number of its own; a page at another level reads as 0.
    return Json(page.level() == WindowLevel::floating ? AppDelegate::floatingWindowLevel : 0);
  });
  addFrameKey("opaque", [](const TabPage& page) { return Json(page.background.opaque); });
  TestControl::addWindowStateProvider("chrome", [](QWidget* window) -> Json {
    const auto* const frame = dynamic_cast<const WindowFrame*>(window);
    return frame != nullptr ? chromeOf(*frame) : Json();
  });
  // Answers the colour's raw value, the form in which set_tab_color takes its "color".
  TestControl::addTabStateProvider("tabColor", [](QWidget* widget) -> Json {
    const auto* const page = dynamic_cast<const TabPage*>(widget);
    return page != nullptr ? Json(rawValue(page->tabColor)) : Json();
  });
  TestControl::addTabStateProvider("accessory", [](QWidget* widget) -> Json {
    const auto* const page = dynamic_cast<const TabPage*>(widget);
    return page != nullptr ? accessoryOf(*page) : Json();
  });
  TestControl::addCommand("set_tab_color", setTabColor);

  addControllerKey("style", [](const TerminalController& controller) {
    return Json(std::string(controller.windowStyleName()));
  });
  TestControl::addTabStateProvider("restorable", [](QWidget* widget) -> Json {
    const auto* const page = dynamic_cast<const TabPage*>(widget);
    return page != nullptr ? Json(page->isRestorable()) : Json();
  });
  addControllerKey("projectId",
                   [](const TerminalController& controller) { return idOrNull(controller.projectScope().projectId.get()); });
  addControllerKey("workspaceId", [](const TerminalController& controller) {
    return idOrNull(controller.projectScope().workspaceId.get());
  });
  addControllerKey("tabScopeId", [](const TerminalController& controller) { return Json(controller.tabScopeId().string()); });
  addControllerKey("focusedPane", [](const TerminalController& controller) {
    // The shared pointer keeps the surface alive while its id is read.
    const std::shared_ptr<SurfaceViewModel> focused = controller.focusedSurface();
    return focused ? Json(focused->id.string()) : Json();
  });
  TestControl::addTabStateProvider("keyEquivalent", [](QWidget* widget) -> Json {
    const auto* const page = dynamic_cast<const TabPage*>(widget);
    return page != nullptr && page->keyEquivalent ? Json(*page->keyEquivalent) : Json();
  });
  TestControl::addTabStateProvider("stripRect", [](QWidget* widget) -> Json {
    const auto* const page = dynamic_cast<const TabPage*>(widget);
    return page != nullptr ? stripRect(*page) : Json();
  });
  TestControl::addTabStateProvider("stripInSight", [](QWidget* widget) -> Json {
    const auto* const page = dynamic_cast<const TabPage*>(widget);
    return page != nullptr ? stripInSight(*page) : Json();
  });
  TestControl::addTabStateProvider("sidebars", [](QWidget* widget) -> Json {
    const auto* const page = dynamic_cast<const TabPage*>(widget);
    return page != nullptr ? sidebarsOf(*page) : Json();
  });
  TestControl::addCommand("perform", perform);
  TestControl::addCommand("validate", validate);
  // Null has three causes here: no selected page, a page without a TerminalController, or a window
  // outside fullscreen.
  addFrameKey("fullscreen", [](const TabPage& page) {
    const TerminalController* const controller = controllerOf(page);
    return controller != nullptr ? fullscreenOf(*controller) : Json();
  });
  // Asks the plain widget, without a cast, so it also answers for windows that are no frames.
  TestControl::addWindowStateProvider("maximized", [](QWidget* window) { return Json(window->isMaximized()); });
  addControllerKey("paneFullscreen", [](const TerminalController& controller) {
    const TerminalController::SidebarLayout* const layout = controller.sidebarLayoutView();
    return layout != nullptr ? Json(layout->isPaneFullscreen()) : Json();
  });
  TestControl::addStateProvider("windowZoom", [] { return Json(WindowZoom::shared().level()); });
  TestControl::addTabStateProvider("floatingPane", [](QWidget* widget) -> Json {
    const auto* const page = dynamic_cast<const TabPage*>(widget);
    return page != nullptr ? floatingPaneOf(*page) : Json();
  });
}

}  // namespace vorlix::ui
