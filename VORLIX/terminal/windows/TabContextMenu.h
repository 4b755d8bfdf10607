#pragma once

// A tab's context menu. The strip builds the system's part, four items that
// act on the clicked tab, and posts the menu's will-open notice; the key
// terminal window then adds "Close Tabs to the Right" next to the close
// items and appends its own: renaming, renaming with AI, moving to a project
// and the tab-colour palette, each acting on the clicked tab. The window's
// items carry identifiers, so each opening replaces them. Main thread.

#include <memory>
#include <string_view>

#include "base/Menu.h"
#include "base/Subscriptions.h"
#include "base/WindowId.h"
#include "terminal/windows/TerminalTabColor.h"

namespace vorlix {

class PlatformWindow;
class TerminalController;
class TerminalWindowView;

namespace TabContextMenu {

inline constexpr std::string_view closeTabsOnTheRightIdentifier = "com.tobrennik.nimbrel.closeTabsOnTheRightMenuItem";
inline constexpr std::string_view separatorIdentifier = "com.tobrennik.nimbrel.tabColorSeparator";
inline constexpr std::string_view changeTitleIdentifier = "com.tobrennik.nimbrel.changeTitleMenuItem";
inline constexpr std::string_view aiRenameIdentifier = "tech.tovrin.vorlix.aiRenameMenuItem";
inline constexpr std::string_view moveToProjectIdentifier = "tech.tovrin.vorlix.moveToProjectMenuItem";
// The palette item: no title; the interface shows the palette for the
// window it represents (none: a palette that changes nothing).
inline constexpr std::string_view paletteIdentifier = "com.tobrennik.nimbrel.tabColorPalette";

// "Close Tab", "Close Other Tabs", "Move Tab to New Window" and "Show All
// Tabs", each targeting `clicked`.
std::shared_ptr<Menu> systemTabMenu(WindowId clicked);

// Whether `window` is the key window and `menu` sends all four of the
// system's tab actions.
bool isTabContextMenu(const Menu& menu, const PlatformWindow& window);
// `window`'s items in a tab menu about to open; nothing for another menu.
void extendTabContextMenu(Menu& menu, const TerminalWindowView& window);
// "Close Tabs to the Right" for `target`, in place of an earlier one: after
// "Close Other Tabs", else after "Close Tab", else at the end.
void placeCloseTabsOnTheRight(Menu& menu, TerminalController* target);
// Replaces `window`'s own items at the end of `menu`, acting on `target`'s
// window (none: the renames act on `window` and the palette on nothing).
void appendTabMenuItems(Menu& menu, TerminalController* target, const TerminalWindowView& window);
// "No Project" while the tab has one, then every project, the tab's
// ticked, or the disabled "No Projects".
std::shared_ptr<Menu> makeMoveToProjectMenu(TerminalController* controller);

// Every tab menu about to open passes `window`'s extendTabContextMenu, for
// as long as `bag` holds the observer; `window` outlives it.
void observeTabMenus(Subscriptions& bag, const TerminalWindowView& window);

// Performs a chosen item of a tab menu: the system's actions on their
// window, the window's own on the window, the rest by the controller of the
// item's window (of the key window without one). False when nothing
// performs it.
bool perform(const MenuItem& item);

// The window's two rename actions: the tab is the one `represented` names,
// else `window`'s own. Renaming edits in `window`'s strip, else prompts.
void renameTabFromContextMenu(TerminalWindowView& window, const MenuRepresentedObject& represented);
void aiRenameTabFromContextMenu(TerminalWindowView& window, const MenuRepresentedObject& represented);
// The palette's choice for the window `represented` names; nothing for
// none or a window gone.
void chooseTabColor(const MenuRepresentedObject& represented, TerminalTabColor color);
// The colour the palette starts with.
TerminalTabColor paletteSelection(const MenuRepresentedObject& represented);

}  // namespace TabContextMenu
}  // namespace vorlix
