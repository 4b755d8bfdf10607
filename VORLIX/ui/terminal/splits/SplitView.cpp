/*
 * Lays out two widgets and a divider from a ratio the caller owns. A drag goes from the divider to
 * setSplit, and relayout then reads the ratio back through split and places all three from one
 * layout.
 */
#include "ui/terminal/splits/SplitView.h"

#include "bridge/Config.h"
#include "ui/terminal/splits/SplitDivider.h"

namespace vorlix::ui {

QColor dividerColorOf(const std::shared_ptr<const Config>& config) {
  const Rgba color = config ? config->splitDividerColor() : Rgba{};
  return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                          static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

// The divider copies its callbacks out of binding_, so binding_ has to stay declared before
// divider_.
SplitView::SplitView(SplitViewDirection direction, const QColor& dividerColor, QWidget* first, QWidget* second,
                     Binding binding, const SplitViewMetrics& metrics, QWidget* parent)
    : QWidget(parent),
      direction_(direction),
      metrics_(metrics),
      first_(first),
      second_(second),
      binding_(std::move(binding)),
      divider_(new SplitDivider(*this, binding_.setSplit, binding_.onEqualize)) {
  first_->setParent(this);
  second_->setParent(this);
  divider_->setColor(dividerColor);
  // The hit area overlaps both panes, so the divider must be stacked above them to get the mouse.
  divider_->raise();
  setAccessibleName(QString::fromStdString(splitViewAccessibilityLabel(direction)));
  first_->setAccessibleName(QString::fromStdString(splitPaneAccessibilityLabel(direction, true)));
  second_->setAccessibleName(QString::fromStdString(splitPaneAccessibilityLabel(direction, false)));
}

void SplitView::relayout() {
  // Called at each resize without a test, so the caller has to supply split.
  const double ratio = binding_.split();
  const SplitViewLayout parts = splitViewLayout(direction_, {double(width()), double(height())}, ratio, metrics_);
  first_->setGeometry(pixelRect(parts.first));
  second_->setGeometry(pixelRect(parts.second));
  divider_->place({direction_, ratio, {0, 0, double(width()), double(height())}, parts.line, parts.hit});
}

void SplitView::resizeEvent(QResizeEvent* /*event*/) { relayout(); }

}  // namespace vorlix::ui
