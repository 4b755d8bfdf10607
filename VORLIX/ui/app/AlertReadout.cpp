#include "ui/app/AlertReadout.h"

#include "ui/app/DialogReadout.h"
#include "ui/app/TestControl.h"

namespace vorlix::ui {

void addAlertReadout() {
  TestControl::addTabStateProvider("alert", [](QWidget* page) -> Json {
    const QMessageBox* const box = page != nullptr ? sheetOn(*page) : nullptr;
    return box != nullptr ? messageBoxReadout(*box) : Json();
  });
}

}  // namespace vorlix::ui
