/*
 * Shows a published text in a line edit and reports the user's typing back.
 */
#include "ui/projects/BoundLineEdit.h"

namespace vorlix::ui {

BoundLineEdit::BoundLineEdit(Published<std::string>& text, std::function<void(std::string)> edited, QWidget* parent)
    : QLineEdit(parent) {
  owner_text_ = text.observe([this](const std::string& owned) {
    const QString shown = QString::fromStdString(owned);
    // setText puts the cursor at the end, so the echo of the user's own typing must not reach it.
    if (this->text() != shown) setText(shown);
  });
  // textEdited, unlike textChanged, stays silent on setText, so the owner's changes are not
  // reported back as edits.
  connect(this, &QLineEdit::textEdited, this,
          [edited = std::move(edited)](const QString& typed) { edited(typed.toStdString()); });
}

}  // namespace vorlix::ui
