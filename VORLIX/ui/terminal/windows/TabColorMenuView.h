#pragma once

// The tab menu's colour palette: the caption "Tab Color" over two rows of
// five swatches. A click chooses the swatch's colour, also the one chosen
// already, and hands it to the caller. Main thread.

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QWidget>
#include <vector>

#include "terminal/windows/TerminalTabColor.h"

namespace vorlix::ui {

// One colour: a ring for none, a filled circle for a colour; slashed or
// checked while chosen. Its tooltip is the colour's name.
class TabColorSwatch final : public QAbstractButton {
 public:
  static constexpr int side = 20;

  TabColorSwatch(TerminalTabColor color, QWidget* parent);
  TerminalTabColor color() const { return color_; }
  void setGlyph(TabColorSwatchGlyph glyph);
  TabColorSwatchGlyph glyph() const { return glyph_; }
  QSize sizeHint() const override { return {side, side}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TerminalTabColor color_;
  TabColorSwatchGlyph glyph_ = TabColorSwatchGlyph::ring;
};

class TabColorMenuView final : public QWidget {
 public:
  TabColorMenuView(TerminalTabColor initial, TabColorSelection::OnSelect onSelect, QWidget* parent = nullptr);

  TerminalTabColor currentSelection() const { return selection_.currentSelection(); }
  // In the palette's order, row by row.
  const std::vector<TabColorSwatch*>& swatches() const { return swatches_; }

 private:
  void showSelection();

  TabColorSelection selection_;
  std::vector<TabColorSwatch*> swatches_;
};

}  // namespace vorlix::ui
