#pragma once

// A sidebar list row: the caller's leading, title, subtitle and trailing
// parts, the title over the subtitle, across the full width. Every metric
// is the caller's.

#include <QtWidgets/QWidget>

namespace vorlix::ui {

class SidebarListRow final : public QWidget {
 public:
  struct Metrics {
    int horizontalPadding = 8;
    int verticalPadding = 6;
    Qt::AlignmentFlag verticalAlignment = Qt::AlignVCenter;
    int spacing = 6;
    int innerSpacing = 2;
  };

  // Takes the parts; any may be null.
  SidebarListRow(Metrics metrics, QWidget* leading, QWidget* title, QWidget* subtitle, QWidget* trailing,
                 QWidget* parent = nullptr);
};

}  // namespace vorlix::ui
