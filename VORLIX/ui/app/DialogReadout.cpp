#include "ui/app/DialogReadout.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>
#include <algorithm>

namespace vorlix::ui {

Json messageBoxReadout(const QMessageBox& box) {
  // The box lists its buttons by role; the row lays them out as the desktop
  // orders the roles.
  QList<QAbstractButton*> shown = box.buttons();
  std::ranges::stable_sort(shown, {}, [](const QAbstractButton* button) { return button->x(); });
  Json buttons = Json::array();
  for (const QAbstractButton* button : shown) buttons.push_back(button->text().toStdString());
  return {{"message", box.text().toStdString()},
          {"informative", box.informativeText().toStdString()},
          {"buttons", std::move(buttons)}};
}

const QMessageBox* sheetOn(const QWidget& window) {
  for (const QMessageBox* box : window.findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly)) {
    if (box->isVisible() && box->windowModality() == Qt::WindowModal) return box;
  }
  return nullptr;
}

}  // namespace vorlix::ui
