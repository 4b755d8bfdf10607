#pragma once

// The clickable bars and rows of the tab list: a flat button on a rounded
// rectangle of radius 6 filled with one colour at a low opacity, under the
// pointing hand. Its content is a row the caller fills, with the caller's
// insets; hover is reported so rows can show parts only under the pointer.

#include <functional>

#include <QtWidgets/QAbstractButton>

#include "ui/kit/KitColors.h"

class QHBoxLayout;

namespace vorlix::ui {

class SidebarBarButton : public QAbstractButton {
 public:
  static constexpr double cornerRadius = 6;

  struct Insets {
    int horizontal = 10;
    int vertical = 6;
  };

  explicit SidebarBarButton(Insets insets, QWidget* parent = nullptr);

  QHBoxLayout& content() const { return *content_; }
  void setFill(SemanticColor colour, double opacity);
  SemanticColor fillColour() const { return fill_colour_; }
  double fillOpacity() const { return fill_opacity_; }
  bool isHovered() const { return hovered_; }
  void setHoverChanged(std::function<void(bool)> changed) { hover_changed_ = std::move(changed); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void setHovered(bool hovered);

  QHBoxLayout* content_;
  SemanticColor fill_colour_ = SemanticColor::label;
  double fill_opacity_ = 0.04;
  bool hovered_ = false;
  std::function<void(bool)> hover_changed_;
};

}  // namespace vorlix::ui
