/*
 * Publishes the state of the layout picker for the test control. Each request looks up the open
 * picker afresh, so no pointer to it is kept between requests, and then lists its sections and
 * buttons. Positions are in screen coordinates, so they can be used without knowing where the
 * window lies.
 */
#include "ui/app/LayoutPickerReadout.h"

#include <QtWidgets/QAbstractButton>

#include "ui/app/TestControl.h"
#include "ui/terminal/splits/LayoutPickerPopover.h"
#include "ui/terminal/splits/LayoutPickerView.h"
#include "ui/terminal/splits/LayoutThumbButton.h"

namespace vorlix::ui {
namespace {

Json centreOf(const QWidget& widget) {
  const QPoint centre = widget.mapToGlobal(widget.rect().center());
  return Json::array({centre.x(), centre.y()});
}

Json buttonsOf(const std::vector<LayoutThumbButton*>& buttons) {
  Json list = Json::array();
  for (const LayoutThumbButton* button : buttons) {
    list.push_back({{"title", button->text().toStdString()},
                    {"toolTip", button->toolTip().toStdString()},
                    {"centre", centreOf(*button)}});
  }
  return list;
}

}  // namespace

void addLayoutPickerReadout() {
  TestControl::addStateProvider("layoutPicker", [] {
    const LayoutPickerView* const picker = openLayoutPicker();
    // With no picker open the answer has "visible" alone, so a reader must check it before asking
    // for any other key.
    if (picker == nullptr) return Json{{"visible", false}};
    Json sections = Json::array();
    for (const std::string& title : picker->sectionTitles()) sections.push_back(title);
    const QRect frame(picker->mapToGlobal(QPoint()), picker->size());
    return Json{{"visible", true},
                {"geometry", {frame.x(), frame.y(), frame.width(), frame.height()}},
                {"sections", sections},
                {"grids", buttonsOf(picker->gridButtons())},
                {"saved", buttonsOf(picker->savedButtons())},
                {"saveCurrent", centreOf(picker->saveCurrentButton())}};
  });
}

}  // namespace vorlix::ui
