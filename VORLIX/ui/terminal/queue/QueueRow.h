#pragma once

// One queued command in the Queue panel's list: its place in its pane's
// queue ("next" on the head), the command (editable in place with a
// double click), its pane (a menu to move it when the scope has other
// panes), its badges and a remove button, and a context menu to copy,
// edit, move and remove it. It changes nothing itself: it calls the
// owner's closures. While editing, Return applies the text as it stands,
// Shift+Return and Alt+Return break the line and Escape discards it.

#include <functional>
#include <string>
#include <vector>

#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include "terminal/queue/QueueSidebarViewModel.h"

namespace vorlix::ui {

class QueueRow final : public QWidget {
 public:
  struct Actions {
    std::function<void()> onRemove;
    std::function<void(const QueueSidebarViewModel::PaneOption&)> onReassign;
    std::function<void(std::string)> onEdit;
  };

  QueueRow(const QueueSidebarViewModel::UnifiedEntry& unified,
           std::vector<QueueSidebarViewModel::PaneOption> availablePanes, Actions actions, QWidget* parent = nullptr);

  const QueueSidebarViewModel::UnifiedEntry& unified() const { return unified_; }
  bool isEditing() const { return editing_; }
  QString editingText() const;

  void beginEdit();
  void commitEdit();
  void cancelEdit();

  // The row's parts, for the panel and the state read-out.
  QLabel& positionLabel() const { return *position_; }
  // None but on a pane's head.
  QLabel* nextLabel() const { return next_; }
  QLabel& commandLabel() const { return *command_; }
  QPlainTextEdit& editor() const { return *editor_; }
  // The pane chip: a menu button with two or more pane options.
  QToolButton& paneChip() const { return *chip_; }
  // "verbatim", "stop on error", as shown.
  QStringList badgeTexts() const;
  QToolButton& removeButton() const { return *remove_; }
  QPushButton& saveButton() const { return *save_; }
  QPushButton& cancelButton() const { return *cancel_; }
  // Made anew each time; the caller owns it.
  QMenu* makeContextMenu(QWidget* parent);
  // The background's colour: the accent on the head, else the secondary.
  QColor backgroundColour() const;

  // Drawn at the top edge while a drag points here.
  void setInsertionMarkShown(bool shown);
  bool insertionMarkShown() const { return mark_shown_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* makePositionColumn();
  QWidget* makeBadges();
  QWidget* makeTrailing();
  void fillMoveMenu(QMenu& menu);
  void choosePane(const QueueSidebarViewModel::PaneOption& option);
  void showEditing(bool editing);

  QueueSidebarViewModel::UnifiedEntry unified_;
  std::vector<QueueSidebarViewModel::PaneOption> panes_;
  Actions actions_;
  bool editing_ = false;
  bool mark_shown_ = false;
  QLabel* position_ = nullptr;
  QLabel* next_ = nullptr;
  QLabel* command_ = nullptr;
  QPlainTextEdit* editor_ = nullptr;
  QToolButton* chip_ = nullptr;
  QWidget* badges_ = nullptr;
  QToolButton* remove_ = nullptr;
  QWidget* edit_buttons_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace vorlix::ui
