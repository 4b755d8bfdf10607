/*
 * Turns the folder strip of a tab's terminal view into JSON, with its menu as nested lists of
 * titles. The provider goes from the widget to its page, content and strip, and gives null where
 * the page, its content or the strip's model is missing.
 */
#include "ui/app/FolderStripReadout.h"

#include "ui/app/TestControl.h"
#include "ui/terminal/windows/FocusedFolderStrip.h"
#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/TerminalView.h"
#include "ui/terminal/windows/TerminalViewContainer.h"

namespace vorlix::ui {
namespace {

Json titlesOf(const Menu& menu) {
  Json titles = Json::array();
  for (const std::shared_ptr<MenuItem>& item : menu.items) {
    if (item->separator) continue;
    // A submenu appears as a list in place of its own title: "A", a separator and a submenu of "B"
    // and "C" give ["A", ["B", "C"]].
    titles.push_back(item->submenu != nullptr ? titlesOf(*item->submenu) : Json(item->title));
  }
  return titles;
}

Json stripOf(const FocusedFolderStrip& strip) {
  const std::optional<FocusedFolderStripModel>& model = strip.model();
  if (!model) return Json();
  const std::optional<std::string> branch = model->gitBranchLabel();
  return {{"displayPath", model->displayPath()},
          {"branch", branch ? Json(*branch) : Json()},
          {"attachHelp", model->attachHelpText()},
          {"paneMenu", titlesOf(*model->paneMenu())}};
}

}  // namespace

void addFolderStripReadout() {
  TestControl::addTabStateProvider("folderStrip", [](QWidget* widget) -> Json {
    const auto* const page = dynamic_cast<const TabPage*>(widget);
    if (page == nullptr || page->content() == nullptr) return Json();
    return stripOf(page->content()->terminalView().folderStrip());
  });
}

}  // namespace vorlix::ui
