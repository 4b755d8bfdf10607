/*
 * Sets up Qt's folder dialog and hands it over not yet shown, owned by the caller. A message is
 * fitted in by taking the dialog's grid apart and putting it back one row lower.
 */
#include "ui/kit/FolderChooser.h"

#include <vector>

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace vorlix::ui {

namespace {

// `label` as a row of its own above the dialog's rows.
void addMessageRow(QFileDialog& dialog, QLabel* label) {
  auto* const grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (grid == nullptr) return;
  struct Placed {
    QLayoutItem* item;
    int row, column, rows, columns;
  };
  std::vector<Placed> placed;
  // A grid has no way to insert a row, so each item's place is noted before it is taken out.
  // Taking item 0 moves the next one to the front, until none is left.
  while (grid->count() > 0) {
    Placed item{};
    grid->getItemPosition(0, &item.row, &item.column, &item.rows, &item.columns);
    item.item = grid->takeAt(0);
    placed.push_back(item);
  }
  const int columns = grid->columnCount();
  // An item from row 0 goes to row 1 with its column and spans unchanged, which frees row 0 for
  // the label.
  for (const Placed& item : placed) grid->addItem(item.item, item.row + 1, item.column, item.rows, item.columns);
  grid->addWidget(label, 0, 0, 1, columns);
}

}  // namespace

std::unique_ptr<QFileDialog> chooseFolderPanel(const std::optional<QString>& prompt,
                                               const std::optional<QString>& message,
                                               const std::optional<QString>& startFolder, QWidget* parent) {
  auto dialog = std::make_unique<QFileDialog>(parent);
  // Comes before the other settings, because addMessageRow needs the layout of Qt's own dialog.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  if (prompt) dialog->setLabelText(QFileDialog::Accept, *prompt);
  if (message) {
    auto* const label = new QLabel(*message, dialog.get());
    label->setObjectName(QStringLiteral("message"));
    label->setWordWrap(true);
    addMessageRow(*dialog, label);
  }
  if (startFolder) dialog->setDirectory(*startFolder);
  return dialog;
}

}  // namespace vorlix::ui
