/*
 * Carries out an edit action on the widget with the keyboard focus and returns false when it took
 * none, so the caller can let the key go on. perform() finds the widget's class by cast, and the
 * performOn() template serves all three classes through the method names they share.
 */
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

// The actions that alter the text, which performOn() refuses on a read-only widget before touching
// it or the clipboard.
bool changes(EditAction action) {
  return action == EditAction::paste || action == EditAction::pasteAsPlainText || action == EditAction::cut;
}

// A line edit holds plain text only.
void pasteAsPlainText(QLineEdit& edit) { edit.paste(); }

// Takes only the clipboard's plain text, leaving any HTML behind. For a line edit the overload
// above wins, since a non-template is preferred on an equal match.
template <class TextEdit>
void pasteAsPlainText(TextEdit& edit) {
  edit.insertPlainText(QGuiApplication::clipboard()->text());
}

// QLineEdit, QTextEdit and QPlainTextEdit share these.
template <class Edit>
bool performOn(Edit& edit, EditAction action) {
  if (edit.isReadOnly() && changes(action)) return false;
  switch (action) {
    case EditAction::copy:
      edit.copy();
      return true;
    case EditAction::paste:
      edit.paste();
      return true;
    case EditAction::pasteAsPlainText:
      pasteAsPlainText(edit);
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

// From space to tilde, Qt key codes equal ASCII: Qt::Key_C is 0x43, "C", and comes back as "c". A
// missing platform event or a key such as Return gives an empty string.
std::string FocusedEditResponder::charactersIgnoringModifiers(const KeyDownEvent& event) const {
  const auto* key = static_cast<const QKeyEvent*>(event.platformEvent);
  if (key == nullptr || key->key() < Qt::Key_Space || key->key() > Qt::Key_AsciiTilde) return {};
  return QString(QChar(key->key())).toLower().toStdString();
}

// With no focus the casts get null and give null, so the result is false.
bool FocusedEditResponder::perform(EditAction action) {
  QWidget* const focus = QApplication::focusWidget();
  if (auto* const line = qobject_cast<QLineEdit*>(focus)) return performOn(*line, action);
  if (auto* const text = qobject_cast<QTextEdit*>(focus)) return performOn(*text, action);
  if (auto* const plain = qobject_cast<QPlainTextEdit*>(focus)) return performOn(*plain, action);
  return false;
}

}  // namespace vorlix::ui
