#pragma once

// The button row at the foot of a sheet: the leading view, room, then the
// cancel button (Escape presses it) and the confirm button, the default one
// that Return presses. Callers connect to the buttons' clicks.

#include <optional>

#include <QtWidgets/QWidget>

class QPushButton;

namespace vorlix::ui {

class SheetFooter final : public QWidget {
 public:
  // No cancel title: no cancel button. Takes `leading`, when given, as its
  // child.
  SheetFooter(const std::optional<QString>& cancelTitle, const QString& confirmTitle, QWidget* leading = nullptr,
              QWidget* parent = nullptr);

  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* confirmButton() const { return confirm_; }

 private:
  QPushButton* cancel_ = nullptr;
  QPushButton* confirm_;
};

}  // namespace vorlix::ui
