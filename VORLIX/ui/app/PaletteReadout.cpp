/*
 * Finds the command palette shown over a window and turns its state into JSON for the test
 * control. Both readouts share one search and one formatter; they differ only in whether the
 * palette has to sit inside the quick switcher. The query and argument come from the text fields,
 * the rows from the table's looks, and the open flag, selection and argument mode from the model.
 */
#include "ui/app/PaletteReadout.h"

#include <QtWidgets/QLineEdit>

#include "ui/terminal/palette/CommandPaletteView.h"
#include "ui/terminal/palette/CommandTable.h"
#include "ui/terminal/palette/QuickSwitcherView.h"

namespace vorlix::ui {
namespace {

// An absent text becomes null, which keeps it apart from an empty string.
Json optionalText(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }

// Starts with the widget itself and climbs its parents to the top; a null widget gives false.
bool insideQuickSwitcher(const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (widget->objectName() == QLatin1String(QuickSwitcherView::widgetName)) return true;
  }
  return false;
}

// The shown palette that is the quick switcher's, or the one that is not.
const CommandPaletteView* shownPalette(QWidget* window, bool ofQuickSwitcher) {
  // The view has no meta-object of its own: found by name.
  for (const QFrame* frame : window->findChildren<QFrame*>(QString::fromLatin1(CommandPaletteView::widgetName))) {
    const auto* palette = dynamic_cast<const CommandPaletteView*>(frame);
    // isVisible is false as well when a parent is hidden, so a palette inside a hidden container
    // does not count as shown.
    if (palette != nullptr && palette->isVisible() && insideQuickSwitcher(palette) == ofQuickSwitcher) return palette;
  }
  return nullptr;
}

Json readout(const CommandPaletteView* palette) {
  if (palette == nullptr) return Json();
  CommandPaletteModel& model = palette->model();
  Json rows = Json::array();
  for (const PaletteRowLook& look : palette->table()->looks()) {
    rows.push_back({{"title", look.option.title()},
                    {"subtitle", optionalText(look.option.subtitle())},
                    {"badge", optionalText(look.option.badge())}});
  }
  // Stays null unless the model is in argument mode, so the argument field's leftover text is not
  // reported.
  Json argument;
  if (model.argumentMode()) {
    argument = {{"prompt", palette->argumentField()->placeholderText().toStdString()},
                {"value", palette->argumentField()->text().toStdString()}};
  }
  // The selection is tested for presence, not for its value, so the first row reads as 0 and no
  // selection as null.
  return {{"open", model.isPresented().get()},
          {"query", palette->queryField()->text().toStdString()},
          {"rows", std::move(rows)},
          {"selected", model.selectedIndex() ? Json(*model.selectedIndex()) : Json()},
          {"argument", std::move(argument)}};
}

}  // namespace

Json paletteReadout(QWidget* window) { return readout(shownPalette(window, false)); }

Json quickSwitcherReadout(QWidget* window) { return readout(shownPalette(window, true)); }

void addPaletteReadout() {
  TestControl::addWindowStateProvider("palette", paletteReadout);
  TestControl::addWindowStateProvider("quickSwitcher", quickSwitcherReadout);
}

}  // namespace vorlix::ui
