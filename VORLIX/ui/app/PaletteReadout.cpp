#include "ui/app/PaletteReadout.h"

#include <QtWidgets/QLineEdit>

#include "ui/terminal/palette/CommandPaletteView.h"
#include "ui/terminal/palette/CommandTable.h"

namespace vorlix::ui {
namespace {

Json optionalText(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }

const CommandPaletteView* shownPalette(QWidget* window) {
  // The view has no meta-object of its own: found by name.
  for (const QFrame* frame : window->findChildren<QFrame*>(QString::fromLatin1(CommandPaletteView::widgetName))) {
    const auto* palette = dynamic_cast<const CommandPaletteView*>(frame);
    if (palette != nullptr && palette->isVisible()) return palette;
  }
  return nullptr;
}

}  // namespace

Json paletteReadout(QWidget* window) {
  const CommandPaletteView* const palette = shownPalette(window);
  if (palette == nullptr) return Json();
  CommandPaletteModel& model = palette->model();
  Json rows = Json::array();
  for (const PaletteRowLook& look : palette->table()->looks()) {
    rows.push_back({{"title", look.option.title()},
                    {"subtitle", optionalText(look.option.subtitle())},
                    {"badge", optionalText(look.option.badge())}});
  }
  Json argument;
  if (model.argumentMode()) {
    argument = {{"prompt", palette->argumentField()->placeholderText().toStdString()},
                {"value", palette->argumentField()->text().toStdString()}};
  }
  return {{"open", model.isPresented().get()},
          {"query", palette->queryField()->text().toStdString()},
          {"rows", std::move(rows)},
          {"selected", model.selectedIndex() ? Json(*model.selectedIndex()) : Json()},
          {"argument", std::move(argument)}};
}

void addPaletteReadout() { TestControl::addWindowStateProvider("palette", paletteReadout); }

}  // namespace vorlix::ui
