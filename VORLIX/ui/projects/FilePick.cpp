/*
 * Opens a file dialog without waiting for it and passes the accepted file to a callback.
 */
#include "ui/projects/FilePick.h"

#include <QtWidgets/QFileDialog>

namespace vorlix::ui {

void pickFile(QWidget* sheetWindow, const QString& title, const QStringList& nameFilters,
              std::function<void(const QString& file)> picked) {
  auto* const panel = new QFileDialog(sheetWindow, title);
  panel->setFileMode(QFileDialog::ExistingFile);
  if (!nameFilters.isEmpty()) panel->setNameFilters(nameFilters);
  // The caller gets no pointer to the panel, so it deletes itself on close.
  panel->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(panel, &QFileDialog::fileSelected, panel, [picked = std::move(picked)](const QString& file) {
    if (!file.isEmpty()) picked(file);
  });
  // open() makes the panel window modal to its parent; without one, application modality has to be
  // set before show().
  if (sheetWindow != nullptr) {
    panel->open();
  } else {
    panel->setWindowModality(Qt::ApplicationModal);
    panel->show();
  }
}

}  // namespace vorlix::ui
