#pragma once

// How the test control reads a message box, the one shape every dialog is
// reported in: {"message", "informative", "buttons"}, the buttons in the
// order shown. Readouts of particular dialogs add their own members.

#include "ui/app/ControlCommands.h"

class QMessageBox;
class QWidget;

namespace vorlix::ui {

Json messageBoxReadout(const QMessageBox& box);

// The message box shown as a sheet on `window` (window-modal, parented to
// it), if any.
const QMessageBox* sheetOn(const QWidget& window);

}  // namespace vorlix::ui
