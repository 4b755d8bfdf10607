/*
 * Registers a provider that looks the button up in the window and measures it each time it runs.
 */
#include "ui/app/ThemeMenuReadout.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <string>

#include "ui/app/TestControl.h"
#include "ui/terminal/ThemeMenuButton.h"
#include "ui/terminal/ThemeMenus.h"

namespace vorlix::ui {

void addThemeMenuReadout() {
  TestControl::addWindowStateProvider("themeMenu", [](QWidget* window) -> Json {
    // The button has no meta-object of its own: found by name.
    const QToolButton* const found = window->findChild<QToolButton*>(QString::fromLatin1(ThemeMenus::buttonName));
    // The cast passes a null on, so a missing button and a tool button of another class both end
    // as the null below.
    const auto* const button = dynamic_cast<const ThemeMenuButton*>(found);
    if (button == nullptr) return Json();
    // The button's own position is relative to its parent widget; the reply needs the window's
    // coordinates.
    const QPoint origin = button->mapTo(window, QPoint(0, 0));
    return {{"rect", {origin.x(), origin.y(), button->width(), button->height()}},
            {"symbol", std::string(button->symbol())},
            {"primaryColour", button->isInMainWindow()},
            {"menuShown", button->menu() != nullptr && button->menu()->isVisible()}};
  });
}

}  // namespace vorlix::ui
