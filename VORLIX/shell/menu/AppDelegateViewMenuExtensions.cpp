// The View menu's items of the later features, added once at launch: the
// window zoom beside the font size, then the sidebars, the right sidebar's
// panels, dictation, file attachment, split layouts, broadcast input and
// tmux panes. Most go along the responder chain to the key window's
// controller; the two sidebar items keep titles that follow the sidebars
// even while no terminal window validates them.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "base/LocalizedText.h"
#include "platform/SystemSound.h"
#include "shell/AppDelegate.h"
#include "terminal/addons/TerminalFileAttachment.h"
#include "terminal/sidebar/RightSidebarTab.h"
#include "terminal/sidebar/SidebarLayoutState.h"
#include "terminal/splits/SplitLayoutShape.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/WindowZoom.h"

namespace vorlix {
namespace {

// Put as the identifier on the separator that opens the appended block. The installation looks for
// it in the View menu and returns when it finds it, so a second call adds no second block and no
// second pair of sidebar observers.
constexpr std::string_view extensions_marker = "vorlixViewMenuExtensions";
// The zoom group goes right behind the first item with this action. A menu without one gets the
// group at its end, still ahead of the marker.
constexpr std::string_view zoom_anchor_action = "decreaseFontSize:";

// Holds views of literals so that the tables can be constexpr; the lookup waits until `text` is
// called while the menu is being built.
struct LocalizedTitle {
  std::string_view key;
  std::string_view english;

  std::string text() const { return localizedText(key, english); }
};

// Written as Command chords and turned into Linux ones by `linuxShortcut` in `itemWith`. The tests
// expect Command with the backslash as Control+Shift, Shift+Command with it as
// Control+Option+Shift, and Option+Command with "+" as Control+Option+Shift too. Two items on the
// same key, one with Shift and one with Option, may therefore end up on one chord.
constexpr KeyModifiers command{.command = true};
constexpr KeyModifiers shift_command{.shift = true, .command = true};
constexpr KeyModifiers control_command{.control = true, .command = true};
constexpr KeyModifiers option_command{.option = true, .command = true};

struct ZoomItem {
  LocalizedTitle title;
  std::string_view action;
  std::string_view key;
  std::string_view symbol;
  bool hidden = false;
};

// "+" is "=" with shift on most layouts: both zoom in, and only one shows.
constexpr ZoomItem zoom_items[] = {
    {{"menu.view.windowZoom.in", "Zoom In"}, "windowZoomIn:", "=", "plus.magnifyingglass"},
    {{"menu.view.windowZoom.in", "Zoom In"}, "windowZoomIn:", "+", "", true},
    {{"menu.view.windowZoom.out", "Zoom Out"}, "windowZoomOut:", "-", "minus.magnifyingglass"},
    {{"menu.view.windowZoom.reset", "Actual Size"}, "windowZoomReset:", "0", ""},
};

// The items appended at the menu's end, in order; those of kind other than
// `plain` are built from the sidebars, the panels or the layouts.
enum class Appended : std::uint8_t { plain, leftSidebar, rightSidebar, rightSidebarTabs, gridLayouts };

// The sidebar rows take their titles from `SidebarTitles`, and the two submenu rows use nothing
// but their kind. A row goes along the responder chain unless it names the delegate as its target.
struct AppendedItem {
  Appended kind = Appended::plain;
  std::string_view title = {};
  std::string_view action = {};
  std::string_view key = {};
  KeyModifiers modifiers = {};
  MenuItemTarget target = MenuItemTarget::responderChain;
  std::string_view symbol = {};
};

// The order of the rows is the order in the menu, which the tests compare title by title.
constexpr AppendedItem appended_items[] = {
    {.title = "Pane Fullscreen", .action = "togglePaneFullscreen:"},
    {.kind = Appended::leftSidebar, .action = "toggleLeftSidebar:", .key = "\\", .modifiers = command},
    {.kind = Appended::rightSidebar, .action = "toggleRightSidebar:", .key = "\\", .modifiers = shift_command},
    {.kind = Appended::rightSidebarTabs},
    {.title = "Dictate into Terminal",
     .action = "toggleTerminalDictation:",
     .key = "i",
     .modifiers = command,
     .target = MenuItemTarget::delegate,
     .symbol = "mic"},
    {.title = "Hands-Free Conversation",
     .action = "toggleHandsFree:",
     .key = "i",
     .modifiers = control_command,
     .target = MenuItemTarget::delegate,
     .symbol = "waveform.circle"},
    {.title = "Attach File to Terminal…",
     .action = "attachFileToTerminal:",
     .key = "a",
     .modifiers = control_command,
     .target = MenuItemTarget::delegate,
     .symbol = "paperclip"},
    {.title = "Layouts…",
     .action = "showLayoutPicker:",
     .key = "l",
     .modifiers = shift_command,
     .symbol = "rectangle.split.2x2"},
    {.kind = Appended::gridLayouts},
    {.title = "Lock Split Layout", .action = "toggleSplitLayoutLock:"},
    {.title = "Save Split Layout…", .action = "saveSplitLayoutPreset:"},
    {.title = "Apply Split Layout…", .action = "applySplitLayoutPreset:"},
    {.title = "Compare Pane With…", .action = "compareFocusedPaneWithSibling:"},
    {.title = "Auto-Answer Prompts in This Pane",
     .action = "toggleAutoAnswerForFocusedPane:",
     .key = "a",
     .modifiers = shift_command},
    {.title = "Broadcast Input to All Panes",
     .action = "toggleBroadcastInput:",
     .key = "i",
     .modifiers = shift_command,
     .symbol = "antenna.radiowaves.left.and.right"},
    {.title = "New tmux Pane", .action = "newTmuxPane:", .symbol = "square.split.1x2"},
};

constexpr LocalizedTitle right_sidebar_tabs_title{"menu.view.rightSidebar.tabs", "Right Sidebar"};
constexpr std::string_view grid_layouts_title = "New Grid Layout";

// A sidebar item offers the opposite of the sidebar's state.
struct SidebarTitles {
  LocalizedTitle show;
  LocalizedTitle hide;

  std::string text(bool collapsed) const { return (collapsed ? show : hide).text(); }
};

constexpr SidebarTitles left_sidebar_titles{{"menu.view.leftSidebar.show", "Show Tab Sidebar"},
                                            {"menu.view.leftSidebar.hide", "Hide Tab Sidebar"}};
constexpr SidebarTitles right_sidebar_titles{{"menu.view.rightSidebar.show", "Show Right Sidebar"},
                                             {"menu.view.rightSidebar.hide", "Hide Right Sidebar"}};

const SidebarTitles& titlesOf(SidebarSide side) {
  return side == SidebarSide::left ? left_sidebar_titles : right_sidebar_titles;
}

// Returns the delegate's own field by reference, so `sidebarItem` can store through it and the
// observer can read it later. The reference is weak: the menu owns the item, and one taken out of
// the menu expires instead of being retitled.
std::weak_ptr<MenuItem>& rememberedItem(AppDelegate& delegate, SidebarSide side) {
  return side == SidebarSide::left ? delegate.toggleLeftSidebarMenuItem : delegate.toggleRightSidebarMenuItem;
}

// A submenu titled "View" wins over an item titled "View", wherever either stands, so the menu is
// found even if its item reads differently. The second search can meet an item without a submenu
// and then gives null, just as when nothing matches.
Menu* viewMenu(Menu& root) {
  const auto holds = std::ranges::find_if(
      root.items, [](const std::shared_ptr<MenuItem>& item) { return item->submenu && item->submenu->title == "View"; });
  if (holds != root.items.end()) return (*holds)->submenu.get();
  const auto titled = std::ranges::find_if(
      root.items, [](const std::shared_ptr<MenuItem>& item) { return !item->separator && item->title == "View"; });
  return titled != root.items.end() ? (*titled)->submenu.get() : nullptr;
}

// An empty action, key or symbol means the item has none: the field is left unset rather than set
// to an empty string, which keeps "no action" distinct from an action named "".
std::shared_ptr<MenuItem> itemWith(std::string title, std::string_view action, std::string_view key,
                                   KeyModifiers modifiers, MenuItemTarget target, std::string_view symbol) {
  std::shared_ptr<MenuItem> item = MenuItem::make({.title = std::move(title), .target = target});
  if (!action.empty()) item->action = std::string(action);
  if (!key.empty()) item->keyEquivalent = linuxShortcut(KeyboardShortcut{KeyEquivalent(std::string(key)), modifiers});
  if (!symbol.empty()) item->setSymbolImage(std::string(symbol));
  return item;
}

// A hidden item is still added to the menu, because its shortcut has to work: the tests zoom in
// with "+" although that item never shows.
std::shared_ptr<MenuItem> zoomItem(const ZoomItem& zoom) {
  std::shared_ptr<MenuItem> item =
      itemWith(zoom.title.text(), zoom.action, zoom.key, option_command, MenuItemTarget::delegate, zoom.symbol);
  item->hidden = zoom.hidden;
  return item;
}

std::shared_ptr<MenuItem> submenuItem(std::string title, MenuItems items) {
  // The title is needed twice, so it is copied into the submenu here and moved into the item
  // afterwards. The other way round, the submenu would get a moved-from string.
  auto submenu = std::make_shared<Menu>(Menu{.title = title, .items = std::move(items)});
  return MenuItem::make({.title = std::move(title), .submenu = std::move(submenu)});
}

std::shared_ptr<MenuItem> rightSidebarTabsItem() {
  MenuItems tabs;
  for (const RightSidebarTab tab : RightSidebarTab::allCases()) {
    std::shared_ptr<MenuItem> item = itemWith(tab.title(), "showRightSidebarTab:", {}, {},
                                              MenuItemTarget::responderChain, tab.symbolName());
    // Every panel's item sends the same action, so the represented object is what tells the
    // receiver which panel was chosen.
    item->representedObject = std::string(tab.rawValue());
    tabs.push_back(std::move(item));
  }
  return submenuItem(right_sidebar_tabs_title.text(), std::move(tabs));
}

std::shared_ptr<MenuItem> gridLayoutsItem() {
  MenuItems layouts;
  for (const BuiltInLayout& layout : BuiltInLayout::all()) {
    std::shared_ptr<MenuItem> item =
        itemWith(layout.title, "applyBuiltInGridLayout:", {}, {}, MenuItemTarget::responderChain, layout.symbol);
    // The id, not the title, identifies the layout; `BuiltInLayout::find` turns it back into the
    // layout.
    item->representedObject = layout.id;
    layouts.push_back(std::move(item));
  }
  return submenuItem(std::string(grid_layouts_title), std::move(layouts));
}

// Titled after the stored state, remembered, and retitled on every change
// the sidebars announce with a Boolean.
std::shared_ptr<MenuItem> sidebarItem(AppDelegate& delegate, Defaults& defaults, SidebarSide side,
                                      const AppendedItem& row) {
  const SidebarMeasures& measures = SidebarMeasures::of(side);
  // With true stored under the left key the item starts as "Show Tab Sidebar"; for a key with
  // nothing stored the tests expect the "Hide" title.
  std::shared_ptr<MenuItem> item = itemWith(titlesOf(side).text(defaults.boolValue(measures.collapsedKey)),
                                            row.action, row.key, row.modifiers, row.target, row.symbol);
  rememberedItem(delegate, side) = item;
  // The observer holds the delegate weakly and looks the item up anew each time, so it keeps
  // neither alive. `weak_from_this` needs a delegate owned by a shared_ptr; otherwise the pointer
  // is empty and each announcement is ignored.
  delegate.notifications.observe(
      measures.collapseChanged, nullptr, [weak = delegate.weak_from_this(), side](const Notification& notification) {
        const std::shared_ptr<AppDelegate> alive = weak.lock();
        if (!alive) return;
        const std::shared_ptr<MenuItem> remembered = rememberedItem(*alive, side).lock();
        // Empty when the entry is absent or not a Boolean: an integer 1 leaves the title as it
        // was.
        const std::optional<bool> collapsed = notification.userInfo.get<bool>("collapsed");
        if (!remembered || !collapsed) return;
        remembered->title = titlesOf(side).text(*collapsed);
        // Emitted after the title is set, so that whatever redraws the menu on this signal reads
        // the new one.
        alive->mainMenu().changed.emit();
      });
  return item;
}

}  // namespace

// Checks for the View menu and the marker before touching anything, so an early return leaves the
// menu as it was.
void AppDelegate::installViewMenuExtensions() {
  Menu* const view = viewMenu(mainMenu().root());
  if (view == nullptr) return;
  if (std::ranges::any_of(view->items, [](const auto& item) { return item->identifier == extensions_marker; })) return;

  MenuItems zoom{MenuItem::makeSeparator()};
  std::ranges::transform(zoom_items, std::back_inserter(zoom), zoomItem);
  // An item without an action compares as an empty string and so never matches the anchor.
  const auto anchor = std::ranges::find(view->items, zoom_anchor_action,
                                        [](const std::shared_ptr<MenuItem>& item) { return item->action.value_or(""); });
  // Past the end there is no next position, so a menu without the anchor takes the group at
  // `end()`. The insertion may invalidate `anchor`, which is not used after it.
  view->items.insert(anchor == view->items.end() ? anchor : std::next(anchor), zoom.begin(), zoom.end());

  // Added after the zoom group, so that without an anchor the order is the menu's own items, the
  // zoom group, then this block.
  std::shared_ptr<MenuItem> marker = MenuItem::makeSeparator();
  marker->identifier = std::string(extensions_marker);
  view->items.push_back(std::move(marker));
  for (const AppendedItem& row : appended_items) {
    switch (row.kind) {
      case Appended::plain:
        view->items.push_back(
            itemWith(std::string(row.title), row.action, row.key, row.modifiers, row.target, row.symbol));
        break;
      case Appended::leftSidebar:
        view->items.push_back(sidebarItem(*this, defaults_, SidebarSide::left, row));
        break;
      case Appended::rightSidebar:
        view->items.push_back(sidebarItem(*this, defaults_, SidebarSide::right, row));
        break;
      case Appended::rightSidebarTabs:
        view->items.push_back(rightSidebarTabsItem());
        break;
      case Appended::gridLayouts:
        view->items.push_back(gridLayoutsItem());
        break;
    }
  }
}

void AppDelegate::windowZoomIn() { window_zoom_.zoomIn(); }

void AppDelegate::windowZoomOut() { window_zoom_.zoomOut(); }

void AppDelegate::windowZoomReset() { window_zoom_.reset(); }

// Looked up when the main queue gets to it, as the file chooser opens then.
void AppDelegate::attachFileToTerminal() {
  // The lambda captures nothing, so it does not depend on the delegate still being there when the
  // queue runs it. With no front pane it beeps and opens no file chooser.
  nimbrel->queue().post([] {
    BaseTerminalController::FrontmostSurface front = BaseTerminalController::frontmostSurfaceWithProject();
    if (front.pane == nullptr) return SystemSound::playBeep();
    attachFilesToTerminalPane(*front.pane, std::move(front.folder));
  });
}

}  // namespace vorlix
