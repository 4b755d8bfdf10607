#pragma once

// A program's progress report as a line 2 points high along the pane's top
// edge: a fill of the known percentage, whose changes ease over 0.2 s, or a
// segment a quarter of the width bouncing over a faint track, repainted
// every frame while it shows. It takes no mouse events. Readers see one
// element with the report's label and value.

#include <optional>

#include <QtCore/QVariantAnimation>

#include "bridge/BridgeTypes.h"
#include "ui/kit/LoopingView.h"

class QAccessibleInterface;

namespace vorlix::ui {

// The loop only drives the repaints: the bounce is drawn from the clock.
class SurfaceProgressBar final : public LoopingView {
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
  bool bouncing() const { return looping(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Action::ProgressReport report_;
  double fill_ = 0;
  QVariantAnimation fill_animation_;
};

// The accessible element of a progress bar; null for any other object.
QAccessibleInterface* progressBarAccessibleFor(QObject* object);

}  // namespace vorlix::ui
