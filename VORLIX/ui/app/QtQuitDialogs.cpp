#include "ui/app/QtQuitDialogs.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include "shell/quit/QuitDialogModel.h"
#include "ui/app/QuitDialogAccessory.h"

namespace vorlix::ui {
namespace {

QString qtText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// A warning run modally over the whole application, as an alert is: the
// first button answers Return, Escape answers Cancel.
void prepareAlert(QMessageBox& box, std::string_view message, const std::string& informative) {
  box.setWindowTitle(QStringLiteral("VORLIX"));
  box.setIcon(QMessageBox::Warning);
  box.setText(qtText(message));
  box.setInformativeText(QString::fromStdString(informative));
  box.setWindowModality(Qt::ApplicationModal);
}

// A message box has no accessory view: the list goes in its grid, below the
// texts and above the buttons, which move down a row.
void addAccessory(QMessageBox& box, QWidget* accessory) {
  auto* const grid = static_cast<QGridLayout*>(box.layout());
  auto* const buttons = box.findChild<QDialogButtonBox*>();
  int row = 0;
  int column = 0;
  int rows = 0;
  int columns = 0;
  grid->getItemPosition(grid->indexOf(buttons), &row, &column, &rows, &columns);
  grid->removeWidget(buttons);
  grid->addWidget(accessory, row, 1, 1, grid->columnCount() - 1);
  grid->addWidget(buttons, row + 1, column, rows, columns);
}

}  // namespace

bool QtQuitDialogs::confirmQuit() {
  QMessageBox box;
  prepareAlert(box, QuitDialogModel::message, "All terminal sessions will be terminated.");
  QPushButton* const close = box.addButton(QStringLiteral("Close VORLIX"), QMessageBox::DestructiveRole);
  QPushButton* const cancel = box.addButton(qtText(QuitDialogModel::cancelButton), QMessageBox::RejectRole);
  box.setDefaultButton(close);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == close;
}

std::optional<std::set<std::string>> QtQuitDialogs::presentQuitDialog(const RunningItemsInventory& inventory) {
  QuitDialogModel model(inventory);
  QMessageBox box;
  prepareAlert(box, QuitDialogModel::message, model.informativeText());
  QPushButton* const quit = box.addButton(qtText(QuitDialogModel::quitButton), QMessageBox::AcceptRole);
  QPushButton* const cancel = box.addButton(qtText(QuitDialogModel::cancelButton), QMessageBox::RejectRole);
  box.setDefaultButton(quit);
  box.setEscapeButton(cancel);
  addAccessory(box, new QuitDialogAccessory(model));
  box.exec();
  if (box.clickedButton() != quit) return std::nullopt;
  return model.stopSelection();
}

}  // namespace vorlix::ui
