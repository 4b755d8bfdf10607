#pragma once

// The dialog that picks one existing folder. It is Qt's own dialog rather
// than the desktop portal's, which has no place for a message. Callers
// title it, run it and read the folder when it is accepted.

#include <memory>
#include <optional>

#include <QtCore/QString>

class QFileDialog;
class QWidget;

namespace vorlix::ui {

// `prompt` names the accept button, `message` shows above the folders, and
// the dialog opens in `startFolder`; each left out keeps the dialog's own.
std::unique_ptr<QFileDialog> chooseFolderPanel(const std::optional<QString>& prompt,
                                               const std::optional<QString>& message,
                                               const std::optional<QString>& startFolder, QWidget* parent = nullptr);

}  // namespace vorlix::ui
