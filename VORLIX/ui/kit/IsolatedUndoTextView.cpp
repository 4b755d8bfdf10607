#include "ui/kit/IsolatedUndoTextView.h"

#include <QtGui/QKeyEvent>

namespace vorlix::ui {

namespace {

bool isUndoOrRedo(const QKeyEvent& key) { return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo); }

}  // namespace

IsolatedUndoTextView::IsolatedUndoTextView(QWidget* parent) : QPlainTextEdit(parent), textUndoManager_(*document()) {}

IsolatedUndoTextView::IsolatedUndoTextView(const QString& text, QWidget* parent)
    : QPlainTextEdit(text, parent), textUndoManager_(*document()) {}

// Taking the key before the shortcuts see it keeps a window action with the
// same key from running, even when there is nothing here to undo.
bool IsolatedUndoTextView::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && isUndoOrRedo(static_cast<const QKeyEvent&>(*event))) {
    event->accept();
    return true;
  }
  return QPlainTextEdit::event(event);
}

// Kept here also when the view is read-only, where the base would pass the
// key on to the parents.
void IsolatedUndoTextView::keyPressEvent(QKeyEvent* event) {
  QPlainTextEdit::keyPressEvent(event);
  if (isUndoOrRedo(*event)) event->accept();
}

TextUndoManager* undoTargetFor(QWidget* focusWidget) {
  for (QWidget* widget = focusWidget; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
    if (auto* view = dynamic_cast<IsolatedUndoTextView*>(widget)) return &view->textUndoManager();
  }
  return nullptr;
}

}  // namespace vorlix::ui
