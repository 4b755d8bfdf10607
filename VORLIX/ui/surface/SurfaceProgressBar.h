#pragma once

// A program's progress report as a line 2 points high along the pane's top
// edge: a fill of the known percentage, whose changes ease over 0.2 s, or a
// segment a quarter of the width bouncing over a faint track, repainted
// every frame while it shows. It takes no mouse events. Readers see one
// element with the report's label and value.

#include <optional>

#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtWidgets/QWidget>

#include "bridge/BridgeTypes.h"

class QAccessibleInterface;

namespace vorlix::ui {

class SurfaceProgressBar final : public QWidget {
 public:
  static constexpr int barHeight = 2;

  explicit SurfaceProgressBar(QWidget* parent);

  void setReport(const Action::ProgressReport& report);
  const Action::ProgressReport& report() const { return report_; }
  // Keeps the bar along the parent's top edge.
  void place();
  // The fill's share of the width as painted now, 0 to 1; none while the
  // bar bounces.
  std::optional<double> shownFill() const;
  QColor barColor() const;
  bool bouncing() const { return frame_timer_.isActive(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void followBounce();

  Action::ProgressReport report_;
  double fill_ = 0;
  QVariantAnimation fill_animation_;
  QTimer frame_timer_;
};

// The accessible element of a progress bar; null for any other object.
QAccessibleInterface* progressBarAccessibleFor(QObject* object);

}  // namespace vorlix::ui
