#pragma once

// The state of a thing at a glance: a filled dot, or a ring whose 1-pixel
// stroke lies inside its `size` by `size` square, centred in the view.

#include <QtWidgets/QWidget>

#include "ui/kit/KitColors.h"

namespace vorlix::ui {

class StatusDot : public QWidget {
 public:
  StatusDot(KitColor color, int size, bool filled, QWidget* parent = nullptr);

  void update(const KitColor& color, int size, bool filled);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  KitColor color_;
  int size_;
  bool filled_;
};

}  // namespace vorlix::ui
