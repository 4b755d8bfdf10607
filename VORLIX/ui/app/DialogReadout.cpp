#include "ui/app/DialogReadout.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

namespace vorlix::ui {

Json messageBoxReadout(const QMessageBox& box) {
  Json buttons = Json::array();
  for (const QAbstractButton* button : box.buttons()) buttons.push_back(button->text().toStdString());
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
