#pragma once

// Two widgets side by side or one above the other with a divider between
// them. The first one's share is the caller's: read through `split` at
// every layout and offered through `setSplit` by a drag or by
// accessibility; the caller calls relayout once its value changed. A double
// click on the divider runs `onEqualize`. The view keeps no ratio of its own.

#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

#include "terminal/splits/SplitDividerGeometry.h"

namespace vorlix {
class Config;
}

namespace vorlix::ui {

// The divider colour the configuration gives splits.
QColor dividerColorOf(const std::shared_ptr<const Config>& config);

class SplitDivider;

class SplitView final : public QWidget {
 public:
  struct Binding {
    std::function<double()> split;
    std::function<void(double)> setSplit;
    std::function<void()> onEqualize;
  };

  // Takes both widgets as children.
  SplitView(SplitViewDirection direction, const QColor& dividerColor, QWidget* first, QWidget* second,
            Binding binding, const SplitViewMetrics& metrics = standardSplitMetrics, QWidget* parent = nullptr);

  void relayout();
  SplitDivider& divider() const { return *divider_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  SplitViewDirection direction_;
  SplitViewMetrics metrics_;
  QWidget* first_;
  QWidget* second_;
  Binding binding_;
  SplitDivider* divider_;
};

}  // namespace vorlix::ui
