#pragma once

// The "New Project" sheet: the folder a project is made from, its display
// name and the in-app browser's address, and "Create", which closes the
// sheet and hands them over. It writes nothing itself. Main thread.

#include <functional>
#include <memory>
#include <vector>

#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "projects/NewProjectCreateModel.h"

class QLineEdit;

namespace vorlix::ui {

class LabeledFormSection;
class ModalSheet;
class SheetFooter;

using NewProjectCreated = std::function<void(NewProjectChoice)>;

class NewProjectCreateView final : public QWidget {
 public:
  // `dismiss` closes the sheet the view is in.
  NewProjectCreateView(std::shared_ptr<NewProjectCreateModel> model, std::function<void()> dismiss,
                       NewProjectCreated onCreate, QWidget* parent = nullptr);

 private:
  void showState();
  void pickFolder();

  std::shared_ptr<NewProjectCreateModel> model_;
  LabeledFormSection* folder_section_;
  QLineEdit* name_;
  SheetFooter* footer_;
  std::vector<Connection> model_changes_;
};

// Shows the sheet on `host` (standing alone without one) and returns at once;
// `completion` runs at most once, with the folder as typed ("~" kept).
std::weak_ptr<ModalSheet> presentNewProjectSheet(
    QWidget* host, NewProjectCreated completion,
    std::shared_ptr<NewProjectCreateModel> model = std::make_shared<NewProjectCreateModel>());

}  // namespace vorlix::ui
