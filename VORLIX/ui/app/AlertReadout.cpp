#include "ui/app/AlertReadout.h"

#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include "ui/app/DialogReadout.h"
#include "ui/app/TestControl.h"
#include "ui/terminal/ClipboardConfirmationController.h"

namespace vorlix::ui {

void addAlertReadout() {
  TestControl::addTabStateProvider("alert", [](QWidget* page) -> Json {
    if (page == nullptr) return Json();
    if (const QMessageBox* const box = sheetOn(*page)) {
      Json shown = messageBoxReadout(*box);
      if (!box->windowTitle().isEmpty()) shown["title"] = box->windowTitle().toStdString();
      return shown;
    }
    if (const ClipboardConfirmationController* const question = clipboardConfirmationOn(*page)) {
      return {{"title", question->windowTitle().toStdString()},
              {"message", question->message().toStdString()},
              {"informative", question->contentsArea().toPlainText().toStdString()},
              {"buttons", Json::array({question->cancelButton().text().toStdString(),
                                       question->confirmButton().text().toStdString()})}};
    }
    return Json();
  });
}

}  // namespace vorlix::ui
