#pragma once

// What a terminal window shows instead of its panes when the core failed to
// start: the application's icon, when it has one, and what went wrong.

#include <QtWidgets/QWidget>

class QLabel;

namespace vorlix::ui {

class ErrorView final : public QWidget {
 public:
  explicit ErrorView(QWidget* parent = nullptr);

  QLabel& headline() const { return *headline_; }
  QLabel& message() const { return *message_; }
  // None while the application has no icon.
  QLabel* icon() const { return icon_; }

 private:
  QLabel* headline_;
  QLabel* message_;
  QLabel* icon_ = nullptr;
};

}  // namespace vorlix::ui
