#include "ui/app/ModalReadout.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include "ui/app/DialogReadout.h"
#include "ui/app/QuitDialogAccessory.h"
#include "ui/app/TestControl.h"

namespace vorlix::ui {
namespace {

Json accessoryRows(const QWidget& dialog) {
  Json rows = Json::array();
  // The accessory has no meta-object of its own: findChild would take any widget for it.
  const auto* const accessory = dynamic_cast<const QuitDialogAccessory*>(
      dialog.findChild<const QWidget*>(QLatin1StringView(QuitDialogAccessory::objectNameOfView)));
  if (accessory == nullptr) return rows;
  for (const QuitDialogAccessory::Row& row : accessory->rows()) {
    rows.push_back(
        {{"id", row.id}, {"title", row.title}, {"count", row.count}, {"checked", row.checked}, {"badge", row.badge}});
  }
  return rows;
}

Json openModal() {
  const QWidget* const dialog = QApplication::activeModalWidget();
  if (dialog == nullptr) return nullptr;
  Json readout = {{"title", dialog->windowTitle().toStdString()}};
  if (const auto* const box = qobject_cast<const QMessageBox*>(dialog)) {
    readout.update(messageBoxReadout(*box));
  } else {
    readout.update(Json{{"message", ""}, {"informative", ""}, {"buttons", Json::array()}});
  }
  readout["rows"] = accessoryRows(*dialog);
  return readout;
}

}  // namespace

void addModalReadout() { TestControl::addStateProvider("modal", openModal); }

}  // namespace vorlix::ui
