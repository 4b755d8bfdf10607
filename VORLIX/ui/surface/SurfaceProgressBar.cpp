/*
 * Draws a program's progress along the top of a pane and describes it to screen readers. A new
 * report decides between two modes: with a percentage, an animation eases the painted fill to it;
 * without one, the inherited loop repaints the bar and the segment's position is worked out from
 * the clock at each paint. The accessible element keeps no copy and reads the stored report
 * whenever it is asked.
 */
#include "ui/surface/SurfaceProgressBar.h"

#include <chrono>
#include <cmath>

#include <QtGui/QAccessible>
#include <QtGui/QPainter>
#include <QtWidgets/QAccessibleWidget>

#include "bridge/ProgressBarModel.h"
#include "ui/kit/KitColors.h"
#include "ui/surface/SurfaceAccessible.h"

namespace vorlix::ui {
namespace {

constexpr int fillEaseMs = 200;
constexpr double trackOpacity = 0.3;

// Takes its texts from the bar's current report on each request, so it needs no update of its own
// when the report changes.
class ProgressBarAccessible final : public QAccessibleWidget {
 public:
  explicit ProgressBarAccessible(SurfaceProgressBar* bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

  QString text(QAccessible::Text kind) const override {
    const Action::ProgressReport& report = static_cast<const SurfaceProgressBar*>(widget())->report();
    switch (kind) {
      case QAccessible::Name:
        return QString::fromStdString(progressAccessibilityLabel(report));
      case QAccessible::Value:
        return QString::fromStdString(progressAccessibilityValue(report));
      default:
        return QAccessibleWidget::text(kind);
    }
  }
  // The bar's parts are no elements of their own.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
};

}  // namespace

// The cycle is turned from seconds into whole milliseconds by rounding, as a cast could lose one
// to a fraction just below. The bar starts hidden and has to be shown from outside.
SurfaceProgressBar::SurfaceProgressBar(QWidget* parent)
    : LoopingView(std::chrono::milliseconds(std::lround(bounceCycleSeconds * 1000)), false, parent) {
  installSurfaceAccessibility();
  setAttribute(Qt::WA_TransparentForMouseEvents);
  fill_animation_.setDuration(fillEaseMs);
  fill_animation_.setEasingCurve(QEasingCurve::InOutQuad);
  QObject::connect(&fill_animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    fill_ = value.toDouble();
    update();
  });
  hide();
}

void SurfaceProgressBar::setReport(const Action::ProgressReport& report) {
  // The pane's other changes hand the same report again.
  if (report == report_) return;
  // Read before report_ is overwritten, as it tells whether the bar was bouncing until now.
  const std::optional<std::uint8_t> before = effectiveProgress(report_);
  report_ = report;
  if (const std::optional<std::uint8_t> progress = effectiveProgress(report)) {
    const double target = *progress / 100.0;
    // Stopping leaves fill_ where it was last painted, so the next ease goes on from there without
    // a jump. If 80 arrives while the fill passes 0.35 on its way to 0.5, it runs from 0.35 to
    // 0.8.
    fill_animation_.stop();
    // A bar that was bouncing starts its fill from the left edge.
    if (!before) fill_ = 0;
    if (target != fill_) {
      fill_animation_.setStartValue(fill_);
      fill_animation_.setEndValue(target);
      fill_animation_.start();
    }
  }
  // The loop is needed only without a percentage; a known one is repainted by its own animation.
  setAnimated(!effectiveProgress(report));
  // Sent after report_ is stored, so a reader that asks back at once gets the new value.
  QAccessibleValueChangeEvent changed(this, QString::fromStdString(progressAccessibilityValue(report)));
  QAccessible::updateAccessibility(&changed);
  update();
}

void SurfaceProgressBar::place() {
  if (parentWidget() != nullptr) setGeometry(0, 0, parentWidget()->width(), barHeight);
}

std::optional<double> SurfaceProgressBar::shownFill() const {
  if (!effectiveProgress(report_)) return std::nullopt;
  return fill_;
}

QColor SurfaceProgressBar::barColor() const {
  switch (progressColor(report_)) {
    case ProgressColor::error:
      return DesignColor::danger();
    case ProgressColor::paused:
      return DesignColor::warning();
    case ProgressColor::accent:
      break;
  }
  // Taken from the palette at each call, so a changed palette shows at the next paint.
  return semanticColor(SemanticColor::accent, palette());
}

void SurfaceProgressBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor colour = barColor();
  const double width = this->width();
  if (effectiveProgress(report_)) {
    // With a width of 400 and fill_ at 0.5 this paints 200; the rest stays unpainted.
    painter.fillRect(QRectF(0, 0, width * fill_, this->height()), colour);
    return;
  }
  QColor track = colour;
  track.setAlphaF(float(trackOpacity));
  painter.fillRect(rect(), track);
  // The phase depends only on the time, so bars in several panes move in step and a late frame
  // doesn't slow the bounce.
  const double phase = bouncePhase(secondsSinceReferenceDate(std::chrono::system_clock::now()), bounceCycleSeconds);
  painter.fillRect(QRectF(bounceSegmentX(phase, width), 0, bounceWidthRatio * width, this->height()), colour);
}

// The cast also gives null for a null object. The caller takes over the new element.
QAccessibleInterface* progressBarAccessibleFor(QObject* object) {
  auto* const bar = dynamic_cast<SurfaceProgressBar*>(object);
  return bar != nullptr ? new ProgressBarAccessible(bar) : nullptr;
}

}  // namespace vorlix::ui
