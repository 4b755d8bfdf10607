#pragma once

// One layout of the picker: its shape in miniature on a rounded card, its
// title under it, and a tooltip with its pane count. The card's outline
// turns to the accent while the pointer is over it.

#include <QtGui/QColor>
#include <QtWidgets/QAbstractButton>
#include <functional>
#include <string>

#include "terminal/splits/SplitLayoutShape.h"

class QLabel;

namespace vorlix::ui {

class LayoutShapeThumbnail;

class LayoutThumbButton final : public QAbstractButton {
 public:
  struct Stroke {
    QColor color;
    double width;
    friend bool operator==(const Stroke&, const Stroke&) = default;
  };

  LayoutThumbButton(SplitLayoutShape shape, const std::string& title, std::function<void()> action,
                    QWidget* parent = nullptr);

  static QString toolTipFor(const std::string& title, int paneCount);

  bool hovering() const { return hovering_; }
  // The card's outline as it is drawn now.
  Stroke stroke() const;
  const LayoutShapeThumbnail& thumbnail() const { return *thumbnail_; }
  QString caption() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void setHovering(bool hovering);

  QString title_;
  LayoutShapeThumbnail* thumbnail_;
  QLabel* caption_;
  bool hovering_ = false;
};

}  // namespace vorlix::ui
