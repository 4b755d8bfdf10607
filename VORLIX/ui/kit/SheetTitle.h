#pragma once

// A sheet's title: one line in the system font at 14 points, semibold.

#include <QtWidgets/QLabel>

namespace vorlix::ui {

class SheetTitle final : public QLabel {
 public:
  explicit SheetTitle(const QString& text, QWidget* parent = nullptr);
};

}  // namespace vorlix::ui
