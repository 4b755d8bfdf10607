#pragma once

// A terminal window's answers to its inline tab title editor, each about
// the tab the editor works on. Main thread.

#include <string>

#include "base/WindowId.h"

namespace vorlix {

class PlatformWindow;

namespace TabTitleEditing {

// The tab of a terminal controller's window can be renamed.
bool canRenameTab(WindowId tab);
// Its title override, else its window's title.
std::string titleForEditing(WindowId tab);
// The text becomes the override (empty: none) and the title shows anew.
void applyEditedTitle(const std::string& text, WindowId tab);
// Editing in place could not start: the tab's controller prompts.
void promptForTitle(WindowId tab);
// The focus goes back to the focused pane of `window`, the editing one.
void didFinishEditing(const PlatformWindow& window);

}  // namespace TabTitleEditing
}  // namespace vorlix
