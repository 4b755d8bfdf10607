#pragma once

// The narrow rail at a window's right edge while its right sidebar is
// collapsed: a button over the window's colour with a left chevron; a press
// of the mouse anywhere on it, or its press action, asks for the sidebar.
// Main thread.

#include <QtWidgets/QAbstractButton>

namespace vorlix::ui {

class SidebarExpandRail final : public QAbstractButton {
 public:
  static constexpr QSize chevronSize{9, 14};

  explicit SidebarExpandRail(QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vorlix::ui
