#pragma once

// The thin strip between the debug banner and a window's panes: the folder
// of the pane that last had the focus with its project's branch on the
// left; the pane menu, the two prompt-input buttons and the paperclip of
// the target pane on the right. Its rules are FocusedFolderStripModel's; it
// is hidden, taking no space, while the model says it is absent.

#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "terminal/windows/FocusedFolderStripModel.h"

namespace vorlix::ui {

class ElidedLabel;

class FocusedFolderStrip final : public QWidget {
 public:
  explicit FocusedFolderStrip(QWidget* parent = nullptr);

  // Rebuilds the strip from what the root view passes.
  void setInputs(FocusedFolderStripModel::Inputs inputs);
  // Its height once shown, whatever it holds now.
  int shownHeight() const;
  // How the target pane's widget takes the keyboard focus before a menu
  // item's action goes to it.
  void setPaneFocuser(std::function<void(SurfaceViewModel&)> focus) { focus_pane_ = std::move(focus); }
  // None while absent.
  const std::optional<FocusedFolderStripModel>& model() const { return model_; }

  QWidget& folderLabel() const { return *folder_; }
  QToolButton& paneMenuButton() const { return *pane_menu_; }
  QToolButton& attachButton() const { return *attach_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  // A click on the folder reveals it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyColours();
  QToolButton* makeButton(const char* symbol, const QString& help, const QString& accessibleName);
  void buildPaneMenu();
  void showFolderMenu(const QPoint& at);
  void showAttachMenu(const QPoint& at);
  void attach(SurfaceViewModel& pane);

  std::optional<FocusedFolderStripModel> model_;
  std::function<void(SurfaceViewModel&)> focus_pane_;
  // Filled as the buttons are made, below: each button's symbol.
  std::vector<std::pair<QToolButton*, const char*>> button_symbols_;
  QWidget* folder_;
  QLabel* folder_icon_;
  ElidedLabel* path_;
  QLabel* dot_;
  QLabel* branch_icon_;
  ElidedLabel* branch_;
  QToolButton* pane_menu_;
  QMenu* pane_menu_items_;
  QToolButton* copy_;
  QToolButton* clear_;
  QToolButton* attach_;
};

}  // namespace vorlix::ui
