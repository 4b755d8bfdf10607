#pragma once

// The "Link GitHub Repository" sheet: the repository, the folder it is
// cloned into and the new folder's name, and "Clone & Add", which clones
// and, once git is done, closes the sheet and hands the new folder over.
// Closing the sheet while git runs lets git finish; its success is still
// handed over. Main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "projects/LinkGitHubModel.h"

class QLineEdit;
class QPushButton;

namespace vorlix::ui {

class LabeledFormSection;
class ModalSheet;
class SheetFooter;

class LinkGitHubView final : public QWidget {
 public:
  // `dismiss` closes the sheet the view is in.
  LinkGitHubView(std::shared_ptr<LinkGitHubModel> model, std::function<void()> dismiss,
                 LinkGitHubModel::Linked onLinked, QWidget* parent = nullptr);

 private:
  void showState();
  void pickParent();

  std::shared_ptr<LinkGitHubModel> model_;
  LabeledFormSection* repository_section_;
  QWidget* repository_;
  QWidget* parent_folder_;
  QPushButton* choose_;
  QLineEdit* folder_name_;
  QWidget* progress_;
  SheetFooter* footer_;
  std::vector<Connection> model_changes_;
};

// The new folder's path and the repository's name, once a clone succeeded.
using LinkedRepository = std::function<void(std::string folder, std::string name)>;

// Shows the sheet on `host` (standing alone without one) and returns at once;
// `completion` runs at most once.
std::weak_ptr<ModalSheet> presentLinkGitHubSheet(QWidget* host, LinkedRepository completion,
                                                 std::shared_ptr<LinkGitHubModel> model = LinkGitHubModel::make());

}  // namespace vorlix::ui
