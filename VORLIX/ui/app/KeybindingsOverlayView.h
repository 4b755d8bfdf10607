#pragma once

// The shortcut cheatsheet's card: a header, a divider and a scrolling
// two-column grid of section cards, at most 720 wide and 460 high in its
// grid, kept 28 clear of the edges of the window it lies over.

#include <vector>

#include <QtWidgets/QWidget>

#include "shell/cheatsheet/KeybindingsCheatsheet.h"

class QScrollArea;

namespace vorlix::ui {

class KeybindingsOverlayView final : public QWidget {
 public:
  static constexpr int maximumCardWidth = 720;
  static constexpr int maximumGridHeight = 460;
  static constexpr int outerMargin = 28;

  explicit KeybindingsOverlayView(const std::vector<KeybindingsCheatsheet::Section>& sections,
                                  QWidget* parent = nullptr);

  QWidget* card() const { return card_; }
  QScrollArea* scrollArea() const { return scroll_; }

 private:
  QWidget* card_;
  QScrollArea* scroll_;
};

}  // namespace vorlix::ui
