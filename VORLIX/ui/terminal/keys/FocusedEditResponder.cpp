#include "ui/terminal/keys/FocusedEditResponder.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

namespace vorlix::ui {

namespace {

bool changes(EditAction action) {
  return action == EditAction::paste || action == EditAction::pasteAsPlainText || action == EditAction::cut;
}

bool performOnLine(QLineEdit& edit, EditAction action) {
  if (edit.isReadOnly() && changes(action)) return false;
  switch (action) {
    case EditAction::copy:
      edit.copy();
      return true;
    // A line edit holds plain text only.
    case EditAction::paste:
    case EditAction::pasteAsPlainText:
      edit.paste();
      return true;
    case EditAction::cut:
      edit.cut();
      return true;
    case EditAction::selectAll:
      edit.selectAll();
      return true;
  }
  return false;
}

// QTextEdit and QPlainTextEdit share these.
template <class TextEdit>
bool performOnText(TextEdit& edit, EditAction action) {
  if (edit.isReadOnly() && changes(action)) return false;
  switch (action) {
    case EditAction::copy:
      edit.copy();
      return true;
    case EditAction::paste:
      edit.paste();
      return true;
    case EditAction::pasteAsPlainText:
      edit.insertPlainText(QGuiApplication::clipboard()->text());
      return true;
    case EditAction::cut:
      edit.cut();
      return true;
    case EditAction::selectAll:
      edit.selectAll();
      return true;
  }
  return false;
}

}  // namespace

std::string FocusedEditResponder::charactersIgnoringModifiers(const KeyDownEvent& event) const {
  const auto* key = static_cast<const QKeyEvent*>(event.platformEvent);
  if (key == nullptr || key->key() < Qt::Key_Space || key->key() > Qt::Key_AsciiTilde) return {};
  return QString(QChar(key->key())).toLower().toStdString();
}

bool FocusedEditResponder::perform(EditAction action) {
  QWidget* const focus = QApplication::focusWidget();
  if (auto* const line = qobject_cast<QLineEdit*>(focus)) return performOnLine(*line, action);
  if (auto* const text = qobject_cast<QTextEdit*>(focus)) return performOnText(*text, action);
  if (auto* const plain = qobject_cast<QPlainTextEdit*>(focus)) return performOnText(*plain, action);
  return false;
}

}  // namespace vorlix::ui
