/*
 * Shows the form for cloning a repository and keeps it in step with a shared LinkGitHubModel.
 * Typing goes from a BoundLineEdit into the model, the model's change signals call showState(),
 * and showState() reads the model again to set the controls, the placeholder, the spinner and the
 * error. The confirm button starts the clone; its success callback closes the sheet and passes the
 * folder on without touching the view. presentLinkGitHubSheet() puts the view into a ModalSheet,
 * which supplies the dismiss function.
 */
#include "ui/projects/LinkGitHubView.h"

#include <utility>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "ui/kit/KitColors.h"
#include "ui/kit/LabeledFormSection.h"
#include "ui/kit/ModalSheet.h"
#include "ui/kit/SheetFooter.h"
#include "ui/kit/SheetTitle.h"
#include "ui/kit/SpinnerView.h"
#include "ui/projects/BoundLineEdit.h"
#include "ui/projects/FolderPick.h"
#include "ui/projects/SheetText.h"

namespace vorlix::ui {

namespace {

// The spinner and "Cloning…" at the footer's leading edge.
QWidget* cloningProgress() {
  auto* const row = new QWidget;
  row->setObjectName(QStringLiteral("cloningProgress"));
  auto* const layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(new IndeterminateSpinner(14, 2, row), 0, Qt::AlignVCenter);
  auto* const label = new QLabel(sheetText("projects.link.cloning", "Cloning\u2026"), row);
  QPalette colours = label->palette();
  // The colour is set on a copy of the label's palette, so its other roles stay as they were.
  colours.setColor(QPalette::WindowText, semanticColor(SemanticColor::secondaryLabel, colours));
  label->setPalette(colours);
  layout->addWidget(label, 0, Qt::AlignVCenter);
  return row;
}

}  // namespace

// Builds the form from top to bottom, connects the buttons, subscribes to the model and only then
// calls showState(), which needs the section, the fields, the progress row and the footer to
// exist.
LinkGitHubView::LinkGitHubView(std::shared_ptr<LinkGitHubModel> model, std::function<void()> dismiss,
                               LinkGitHubModel::Linked onLinked, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
  LinkGitHubModel& owned = *model_;
  auto* const layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(14);
  layout->addWidget(new SheetTitle(sheetText("projects.link.title", "Link GitHub Repository"), this));

  auto* const repository = new BoundLineEdit(owned.repo, [&owned](std::string typed) { owned.repo.set(typed); });
  repository->setObjectName(QStringLiteral("repository"));
  repository->setAccessibleName(sheetText("projects.link.repository", "Repository"));
  repository->setPlaceholderText(QStringLiteral("acme/widgets"));
  repository_ = repository;
  repository_section_ = new LabeledFormSection(
      sheetText("projects.link.repository", "Repository"),
      sheetText("projects.link.repositoryHelp",
           "owner/repo, or any github.com link \u2014 the clone URL, an SSH address, or a link to a file or pull "
           "request."),
      repository, this);
  layout->addWidget(repository_section_);

  auto* const parentRow = new QWidget;
  auto* const parentLayout = new QHBoxLayout(parentRow);
  parentLayout->setContentsMargins(0, 0, 0, 0);
  auto* const parentFolder =
      new BoundLineEdit(owned.parentPath, [&owned](std::string typed) { owned.parentPath.set(typed); }, parentRow);
  parentFolder->setObjectName(QStringLiteral("parentFolder"));
  parentFolder->setAccessibleName(sheetText("projects.link.parent", "Parent folder"));
  parent_folder_ = parentFolder;
  choose_ = new QPushButton(sheetText("projects.choose", "Choose\u2026"), parentRow);
  choose_->setObjectName(QStringLiteral("choose"));
  // Off, so that this button cannot take over the Return key as an auto-default button of the
  // dialog.
  choose_->setAutoDefault(false);
  parentLayout->addWidget(parentFolder, 1);
  parentLayout->addWidget(choose_);
  layout->addWidget(new LabeledFormSection(
      sheetText("projects.link.cloneInto", "Clone into"),
      sheetText("projects.link.cloneIntoHelp",
           "The repository is cloned into a new folder here, and that folder becomes the project."),
      parentRow, this));

  // Bound to the typed name only. A name derived from the repository appears as the placeholder,
  // so an empty field still means the default.
  folder_name_ =
      new BoundLineEdit(owned.folderName, [&owned](std::string typed) { owned.folderName.set(typed); });
  folder_name_->setObjectName(QStringLiteral("folderName"));
  folder_name_->setAccessibleName(sheetText("projects.link.folderName", "Folder name"));
  layout->addWidget(new LabeledFormSection(sheetText("projects.link.folderName", "Folder name"),
                                           sheetText("projects.link.folderNameHelp", "Defaults to the repository's own name."),
                                           folder_name_, this));
  layout->addStretch(1);

  progress_ = cloningProgress();
  // The ampersand is written once here: the button ends up with "Clone && Add", which Qt shows as
  // a single ampersand and not as a shortcut mark.
  footer_ = new SheetFooter(sheetText("Cancel", "Cancel"), sheetText("projects.link.confirm", "Clone & Add"), progress_, this);
  layout->addWidget(footer_);

  connect(footer_->cancelButton(), &QPushButton::clicked, this, [dismiss] { dismiss(); });
  connect(choose_, &QPushButton::clicked, this, [this] { pickParent(); });
  // The success may come after the view has gone with its sheet.
  connect(footer_->confirmButton(), &QPushButton::clicked, this,
          [this, dismiss, onLinked = std::move(onLinked)] {
            // Captures copies of both callbacks and not the view. They are copied, not used up,
            // because a failed clone leaves the sheet open and the button can be pressed again.
            // The sheet is dismissed before the receiver hears of the folder.
            model_->clone([dismiss, onLinked](const std::string& folder, const std::string& name) {
              dismiss();
              onLinked(folder, name);
            });
          });

  // Takes its argument as const auto& because the five signals carry different types: texts, a
  // flag and an optional error. The value is ignored, since showState() reads the model.
  const auto follow = [this](const auto&) { showState(); };
  model_changes_.push_back(owned.repo.changed.connect(follow));
  model_changes_.push_back(owned.parentPath.changed.connect(follow));
  model_changes_.push_back(owned.folderName.changed.connect(follow));
  model_changes_.push_back(owned.isCloning.changed.connect(follow));
  model_changes_.push_back(owned.error.changed.connect(follow));
  showState();
}

// Derives the whole visible state from the model and not from the change that caused the call, so
// it may run any number of times and in any order of changes.
void LinkGitHubView::showState() {
  const LinkGitHubModel& model = *model_;
  const bool cloning = model.isCloning.get();
  // The braced list needs a single element type, hence the casts of the button and the line edit
  // to QWidget*.
  for (QWidget* control : {repository_, parent_folder_, static_cast<QWidget*>(choose_),
                           static_cast<QWidget*>(folder_name_)}) {
    // Cancel is not in the list, so the sheet can still be closed while git runs.
    control->setEnabled(!cloning);
  }
  progress_->setVisible(cloning);
  footer_->confirmButton()->setEnabled(model.canClone());
  const std::string effective = model.effectiveFolderName();
  folder_name_->setPlaceholderText(effective.empty() ? QStringLiteral("repo-name") : QString::fromStdString(effective));
  const std::optional<std::string>& error = model.error.get();
  // Passing nullopt takes the error away, and the section's note shows its help text again.
  repository_section_->setError(error ? std::optional<QString>(QString::fromStdString(*error)) : std::nullopt);
}

// Returns before the user has chosen. The callback therefore holds the model weakly, and a choice
// made after the model has gone is dropped.
void LinkGitHubView::pickParent() {
  pickFolder(window(), sheetText("projects.link.clonePrompt", "Clone Here"),
             sheetText("projects.link.cloneTitle", "Where should the repository go?"),
             [weak = std::weak_ptr<LinkGitHubModel>(model_)](const QString& folder) {
               // Setting the published path is enough: the bound field shows it and showState()
               // runs through the subscription.
               if (const std::shared_ptr<LinkGitHubModel> model = weak.lock()) model->parentPath.set(folder.toStdString());
             });
}

// The content function builds the view once it is handed the sheet's dismiss function. The model
// and completion are captured by value, since this function returns while the sheet is still open.
std::weak_ptr<ModalSheet> presentLinkGitHubSheet(QWidget* host, LinkedRepository completion,
                                                 std::shared_ptr<LinkGitHubModel> model) {
  const ModalSheet::Content content = [model = std::move(model), completion = std::move(completion)](
                                          std::function<void()> dismiss) -> std::unique_ptr<QWidget> {
    return std::make_unique<LinkGitHubView>(model, std::move(dismiss),
                                            [completion](const std::string& folder, const std::string& name) {
                                              completion(folder, name);
                                            });
  };
  return ModalSheet::present(content, host, sheetText("projects.link.title", "Link GitHub Repository"), QSize(460, 340),
                             nullptr);
}

}  // namespace vorlix::ui
