#pragma once

// A plain-text view whose undo history is its own: typing in a panel never
// mixes with the window's undo of pane and tab operations, and Ctrl+Z and
// Ctrl+Shift+Z in it never reach the window's shortcuts.
//
// The Edit menu's Undo and Redo ask `undoTargetFor(QApplication::focusWidget())`
// first and fall back to the window's undo manager when it gives nothing.

#include <QtWidgets/QPlainTextEdit>

#include "ui/kit/TextUndoManager.h"

namespace vorlix::ui {

class IsolatedUndoTextView : public QPlainTextEdit {
 public:
  explicit IsolatedUndoTextView(QWidget* parent = nullptr);
  explicit IsolatedUndoTextView(const QString& text, QWidget* parent = nullptr);

  TextUndoManager& textUndoManager() { return textUndoManager_; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TextUndoManager textUndoManager_;
};

// The undo of the isolated text view that has the focus, or nothing for the
// window's undo manager.
TextUndoManager* undoTargetFor(QWidget* focusWidget);

}  // namespace vorlix::ui
