/*
 * Keeps a line edit in step with an owner's name and editing flag. Changes of either value run
 * follow(), which copies the name into the field and, when editing is on, posts the taking of the
 * keyboard to the main queue; the Return and Escape keys write back to the same values, which can
 * run follow() again in the middle of a key press.
 */
#include "ui/kit/InlineRenameField.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include "base/MainQueue.h"

namespace vorlix::ui {

InlineRenameField::InlineRenameField(Published<std::string>& text, Published<bool>& isEditing, double fontSize,
                                     Commit onCommit, QWidget* parent)
    : QLineEdit(parent), text_(text), is_editing_(isEditing), on_commit_(std::move(onCommit)) {
  setFrame(false);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  QFont font = QApplication::font();
  font.setPointSizeF(fontSize);
  setFont(font);
  setText(QString::fromStdString(text_.get()));
  text_changes_ = text_.changed.connect([this](const std::string&) { follow(); });
  editing_changes_ = is_editing_.changed.connect([this](bool) { follow(); });
  follow();
}

void InlineRenameField::follow() {
  const QString owned = QString::fromStdString(text_.get());
  // Setting equal text would still move the cursor and drop the selection.
  if (text() != owned) setText(owned);
  if (!is_editing_.get() || hasFocus()) return;
  // A turn later the field is in its window and can take the keyboard.
  MainQueue::shared().post([field = QPointer<InlineRenameField>(this)] {
    if (field == nullptr) return;
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
  });
}

void InlineRenameField::commit() {
  const std::string typed = text().toStdString();
  // The name goes before the flag: if editing ended first, follow() could put the old name back
  // into the field.
  text_.set(typed);
  is_editing_.set(false);
  if (on_commit_) on_commit_(typed);
}

void InlineRenameField::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      commit();
      event->accept();
      return;
    case Qt::Key_Escape:
      is_editing_.set(false);
      // The owner's name again, whether or not editing was on.
      follow();
      event->accept();
      return;
    default:
      QLineEdit::keyPressEvent(event);
  }
}

}  // namespace vorlix::ui
