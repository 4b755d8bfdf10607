#pragma once

// The faint rounded card behind a group of sidebar rows: radius 8, the
// text colour at 5 %. The rows are the caller's children of it.

#include <QtWidgets/QWidget>

namespace vorlix::ui {

class SidebarCardBackground final : public QWidget {
 public:
  static constexpr double radius = 8;
  static constexpr double opacity = 0.05;

  explicit SidebarCardBackground(QWidget* parent = nullptr) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vorlix::ui
