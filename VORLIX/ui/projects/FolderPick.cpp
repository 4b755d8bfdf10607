/*
 * Opens a folder dialog without waiting for it and passes the accepted folder to a callback.
 */
#include "ui/projects/FolderPick.h"

#include <optional>

#include <QtWidgets/QFileDialog>

#include "ui/kit/FolderChooser.h"

namespace vorlix::ui {

void pickFolder(QWidget* sheetWindow, const QString& prompt, const QString& title,
                std::function<void(const QString& folder)> picked) {
  // Ownership is released here because the panel outlives this call; WA_DeleteOnClose below takes
  // over the deletion.
  QFileDialog* const panel = chooseFolderPanel(prompt, std::nullopt, std::nullopt, sheetWindow).release();
  panel->setOption(QFileDialog::ReadOnly, false);
  panel->setWindowTitle(title);
  panel->setAttribute(Qt::WA_DeleteOnClose);
  // In a mode that picks directories, fileSelected carries the folder's path.
  QObject::connect(panel, &QFileDialog::fileSelected, panel, [picked = std::move(picked)](const QString& folder) {
    if (!folder.isEmpty()) picked(folder);
  });
  if (sheetWindow != nullptr) {
    panel->open();
  } else {
    panel->setWindowModality(Qt::ApplicationModal);
    panel->show();
  }
}

}  // namespace vorlix::ui
