#pragma once

// A section's title line: the title as given, a middle dot and the count
// from 1, then the caller's action buttons at the right end.

#include <cstdint>
#include <optional>
#include <string>

#include <QtWidgets/QWidget>

namespace vorlix::ui {

class SidebarSectionToolbar final : public QWidget {
 public:
  struct Metrics {
    double titleSize = 11;
    int horizontalPadding = 0;
    int verticalPadding = 0;
  };

  // Takes `actions`, which may be null.
  SidebarSectionToolbar(const std::string& title, std::optional<std::int64_t> count, Metrics metrics,
                        QWidget* actions, QWidget* parent = nullptr);
};

}  // namespace vorlix::ui
