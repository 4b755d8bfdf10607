#pragma once

// The "Project Settings" window's content: the header, a scrolling form of
// the model's fields in the sections Identity, Terminal, Appearance,
// Browser, Xcode (for Xcode projects only) and the issue tracker, and the
// Cancel and Save footer. Every row edits the model only, but for the Order
// row, which moves the project in the store at once. Main thread.

#include <functional>
#include <memory>
#include <vector>

#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "projects/ProjectSettingsEditorModel.h"
#include "projects/ProjectStore.h"
#include "ui/terminal/sidebar/ProjectIconCache.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace vorlix::ui {

class ProjectPositionControls;
class SheetFooter;

class ProjectSettingsEditorView final : public QWidget {
 public:
  struct Actions {
    std::function<void()> onSave;
    std::function<void()> onCancel;
    std::function<void()> onPickFolder;
    std::function<void()> onPickEnvFile;
    std::function<void()> onPickIcon;
    std::function<void()> onClearIcon;
  };

  ProjectSettingsEditorView(std::unique_ptr<ProjectSettingsEditorModel> model, ProjectStore& store,
                            ProjectIconCache& icons, Actions actions, QWidget* parent = nullptr);
  ~ProjectSettingsEditorView() override;

  ProjectSettingsEditorModel& model() const { return *model_; }
  // The form's sections, in order.
  std::vector<QGroupBox*> sections() const;
  ProjectPositionControls& positionControls() const { return *position_; }
  QPushButton& clearIconButton() const { return *clear_icon_; }
  QLabel& iconPreview() const { return *icon_preview_; }
  SheetFooter& footer() const { return *footer_; }

 private:
  QGroupBox* identitySection(ProjectStore& store);
  QGroupBox* terminalSection();
  QGroupBox* appearanceSection();
  QGroupBox* browserSection();
  QGroupBox* xcodeSection();
  QGroupBox* trackerSection();
  void showIcon();

  std::unique_ptr<ProjectSettingsEditorModel> model_;
  ProjectIconCache& icons_;
  Actions actions_;
  QWidget* form_ = nullptr;
  ProjectPositionControls* position_ = nullptr;
  QPushButton* clear_icon_ = nullptr;
  QLabel* icon_preview_ = nullptr;
  SheetFooter* footer_ = nullptr;
  std::vector<Connection> model_changes_;
};

}  // namespace vorlix::ui
