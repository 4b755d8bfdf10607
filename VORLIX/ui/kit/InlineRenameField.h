#pragma once

// The small editor of a name in place, in a list row or a tab strip, bound
// to its owner's name and editing flag. When editing starts it takes the
// keyboard and selects the whole name on the next turn of the main queue
// (not when it has the keyboard already). Return writes the name, ends
// editing and tells `onCommit`; Escape ends editing and leaves the name, so
// the field shows the owner's again. The bound values outlive the field.
// Main thread.

#include <functional>
#include <string>

#include <QtWidgets/QLineEdit>

#include "base/Connection.h"
#include "base/Published.h"

namespace vorlix::ui {

class InlineRenameField final : public QLineEdit {
 public:
  using Commit = std::function<void(const std::string& text)>;

  InlineRenameField(Published<std::string>& text, Published<bool>& isEditing, double fontSize, Commit onCommit,
                    QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // What the owner's values ask of the field, each time one changes.
  void follow();
  void commit();

  Published<std::string>& text_;
  Published<bool>& is_editing_;
  Commit on_commit_;
  Connection text_changes_;
  Connection editing_changes_;
};

}  // namespace vorlix::ui
