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

// The "Project Settings" window shown as a sheet over `page`, if any: it
// hangs on the page's window and covers the page shown there.
const ProjectSettingsEditorView* projectSettingsOn(const QWidget& page) {
  if (!page.isVisible()) return nullptr;
  for (const QDialog* dialog : page.window()->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    if (!dialog->isVisible() || dialog->windowModality() != Qt::WindowModal) continue;
    if (const auto* const view = findDescendant<ProjectSettingsEditorView>(*dialog)) return view;
  }
  return nullptr;
}

// Where a click reaches the field on screen: the middle of its part the
// form has scrolled into view; null for a field out of view or not shown.
Json visibleCentreOf(const QWidget* field) {
  if (field == nullptr || !field->isVisible()) return Json();
  const QRect shown = field->visibleRegion().boundingRect();
  if (shown.isEmpty()) return Json();
  const QPoint centre = field->mapToGlobal(shown.center());
  return {centre.x(), centre.y()};
}

Json projectSettingsReadout(const ProjectSettingsEditorView& view) {
  Json fields = Json::object();
  Json centres = Json::object();
  for (const auto& [name, field] : ProjectSettingsEditorModel::textFields()) {
    fields[std::string(name)] = (view.model().*field).get();
    const QString objectName = QString::fromUtf8(name.data(), qsizetype(name.size()));
    centres[std::string(name)] = visibleCentreOf(view.findChild<QWidget*>(objectName));
  }
  return {{"title", view.window()->windowTitle().toStdString()},
          {"fields", std::move(fields)},
          {"fieldCentres", std::move(centres)}};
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
