/*
 * Shows the form for a new project over a shared NewProjectCreateModel. Typing goes into the
 * model's edit methods, a picked folder into applyPickedFolder(), and the bound fields show
 * whatever the model then holds. Changes of the folder or its error call showState(), which sets
 * the button, the name's placeholder and the error. The confirm button asks the model for a choice
 * and, if it gets one, closes the sheet before handing it over. presentNewProjectSheet() puts the
 * view into a ModalSheet.
 */
#include "ui/projects/NewProjectCreateView.h"

#include <utility>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "ui/kit/LabeledFormSection.h"
#include "ui/kit/ModalSheet.h"
#include "ui/kit/SheetFooter.h"
#include "ui/kit/SheetTitle.h"
#include "ui/projects/BoundLineEdit.h"
#include "ui/projects/FolderPick.h"
#include "ui/projects/SheetText.h"

namespace vorlix::ui {

// Builds the fields and the footer first, then connects and subscribes, and ends with showState(),
// which uses the folder section, the name field and the footer.
NewProjectCreateView::NewProjectCreateView(std::shared_ptr<NewProjectCreateModel> model,
                                           std::function<void()> dismiss, NewProjectCreated onCreate,
                                           QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
  NewProjectCreateModel& owned = *model_;
  auto* const layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(14);
  layout->addWidget(new SheetTitle(sheetText("projects.new.title", "New Project"), this));

  auto* const folderRow = new QWidget;
  auto* const folderLayout = new QHBoxLayout(folderRow);
  folderLayout->setContentsMargins(0, 0, 0, 0);
  // Typing goes through editFolder() and not straight into folderPath, which keeps it apart from a
  // folder chosen in the panel. The name and address fields below follow the same pattern.
  auto* const folder =
      new BoundLineEdit(owned.folderPath, [&owned](std::string typed) { owned.editFolder(std::move(typed)); }, folderRow);
  folder->setObjectName(QStringLiteral("folder"));
  folder->setAccessibleName(sheetText("projects.new.folder", "Folder"));
  auto* const choose = new QPushButton(sheetText("projects.choose", "Choose\u2026"), folderRow);
  choose->setObjectName(QStringLiteral("choose"));
  // Keeps the button from becoming the dialog's auto-default, so Return in a field is left to
  // "Create".
  choose->setAutoDefault(false);
  folderLayout->addWidget(folder, 1);
  folderLayout->addWidget(choose);
  folder_section_ = new LabeledFormSection(
      sheetText("projects.new.folder", "Folder"),
      sheetText("projects.new.folderHelp",
           "Path the project anchors to. Tabs, env files, and the in-app browser default key off this folder."),
      folderRow, this);
  layout->addWidget(folder_section_);

  name_ = new BoundLineEdit(owned.name, [&owned](std::string typed) { owned.editName(std::move(typed)); });
  name_->setObjectName(QStringLiteral("name"));
  name_->setAccessibleName(sheetText("projects.new.name", "Name"));
  layout->addWidget(new LabeledFormSection(sheetText("projects.new.displayName", "Display name"),
                                           sheetText("projects.new.displayNameHelp",
                                                "Shown on the rail tile. Defaults to the folder name."),
                                           name_, this));

  auto* const address =
      new BoundLineEdit(owned.defaultURL, [&owned](std::string typed) { owned.editURL(std::move(typed)); });
  address->setObjectName(QStringLiteral("defaultURL"));
  address->setAccessibleName(sheetText("projects.new.defaultURL", "Default URL"));
  address->setPlaceholderText(QStringLiteral("http://localhost:3000"));
  layout->addWidget(new LabeledFormSection(
      sheetText("projects.new.browser", "In-app browser"),
      sheetText("projects.new.browserHelp",
           "URL the in-app browser opens for this project. Pre-filled from the folder's detected framework when "
           "known (Next.js \u2192 :3000, Tauri \u2192 :1420, Flutter \u2192 :8080); leave blank to fall through to "
           "the global default."),
      address, this));
  layout->addStretch(1);

  footer_ = new SheetFooter(sheetText("Cancel", "Cancel"), sheetText("projects.new.confirm", "Create"), nullptr, this);
  layout->addWidget(footer_);

  connect(footer_->cancelButton(), &QPushButton::clicked, this, [dismiss] { dismiss(); });
  connect(choose, &QPushButton::clicked, this, [this] { pickFolder(); });
  connect(footer_->confirmButton(), &QPushButton::clicked, this, [this, dismiss, onCreate = std::move(onCreate)] {
    // An empty result means the model refused, for instance because the folder was removed after
    // it was typed. The sheet then stays open, and the model's folderError brings the reason up
    // through showState().
    std::optional<NewProjectChoice> choice = model_->create();
    if (!choice) return;
    dismiss();
    onCreate(std::move(*choice));
  });

  const auto follow = [this](const auto&) { showState(); };
  // Only these two are followed, because nothing in showState() depends on the typed name or
  // address.
  model_changes_.push_back(owned.folderPath.changed.connect(follow));
  model_changes_.push_back(owned.folderError.changed.connect(follow));
  showState();
}

// Brings the button, placeholder and error in line with the model. It runs on changes in the
// model, not in the file system, so a folder deleted later leaves the button enabled until the
// next edit; create() catches that case.
void NewProjectCreateView::showState() {
  const NewProjectCreateModel& model = *model_;
  footer_->confirmButton()->setEnabled(model.isFolderValid());
  // With no folder the placeholder is "My Project"; with "~/app" it is "app".
  name_->setPlaceholderText(QString::fromStdString(model.namePlaceholder()));
  const std::optional<std::string>& error = model.folderError.get();
  folder_section_->setError(error ? std::optional<QString>(QString::fromStdString(*error)) : std::nullopt);
}

void NewProjectCreateView::pickFolder() {
  // The ui:: is needed: inside the class the member of the same name hides the free function, and
  // the call would not compile.
  ui::pickFolder(window(), sheetText("projects.new.folderPrompt", "Use Folder"),
                 sheetText("projects.new.folderTitle", "Choose Project Folder"),
                 [weak = std::weak_ptr<NewProjectCreateModel>(model_)](const QString& folder) {
                   if (const std::shared_ptr<NewProjectCreateModel> model = weak.lock()) {
                     model->applyPickedFolder(folder.toStdString());
                   }
                 });
}

// The view is made inside the content function because its dismiss function comes from the sheet.
// Model and completion are held by value, as the sheet outlasts this call.
std::weak_ptr<ModalSheet> presentNewProjectSheet(QWidget* host, NewProjectCreated completion,
                                                 std::shared_ptr<NewProjectCreateModel> model) {
  const ModalSheet::Content content = [model = std::move(model), completion = std::move(completion)](
                                          std::function<void()> dismiss) -> std::unique_ptr<QWidget> {
    return std::make_unique<NewProjectCreateView>(model, std::move(dismiss), completion);
  };
  return ModalSheet::present(content, host, sheetText("projects.new.title", "New Project"), QSize(460, 360), nullptr);
}

}  // namespace vorlix::ui
