#include "ui/app/AlertReadout.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include "ui/app/DialogReadout.h"
#include "ui/app/TestControl.h"
#include "ui/kit/FindDescendant.h"
#include "ui/projects/ProjectSettingsEditorView.h"
#include "ui/terminal/ClipboardConfirmationController.h"

namespace vorlix::ui {
namespace {

// The "Project Settings" window shown as a sheet on `window`, if any.
const ProjectSettingsEditorView* projectSettingsOn(const QWidget& window) {
  for (const QDialog* dialog : window.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    if (!dialog->isVisible() || dialog->windowModality() != Qt::WindowModal) continue;
    if (const auto* const view = findDescendant<ProjectSettingsEditorView>(*dialog)) return view;
  }
  return nullptr;
}

Json projectSettingsReadout(const ProjectSettingsEditorView& view) {
  Json fields = Json::object();
  for (const auto& [name, field] : ProjectSettingsEditorModel::textFields()) {
    fields[std::string(name)] = (view.model().*field).get();
  }
  return {{"title", view.window()->windowTitle().toStdString()}, {"fields", std::move(fields)}};
}

}  // namespace

void addAlertReadout() {
  TestControl::addTabStateProvider("alert", [](QWidget* page) -> Json {
    if (page == nullptr) return Json();
    if (const QMessageBox* const box = sheetOn(*page)) {
      Json shown = messageBoxReadout(*box);
      if (!box->windowTitle().isEmpty()) shown["title"] = box->windowTitle().toStdString();
      return shown;
    }
    if (const ProjectSettingsEditorView* const settings = projectSettingsOn(*page)) {
      return projectSettingsReadout(*settings);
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
