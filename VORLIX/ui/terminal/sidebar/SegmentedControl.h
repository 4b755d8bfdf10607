#pragma once

// A row of exclusive, equal-width small buttons, one per segment, each with
// its own tooltip, under the pointing hand; at most one is selected, and
// the selection can move with a short slide of its highlight. It offers its
// natural size and takes whatever width it is given, at its natural height.
// The action runs after a click, with the clicked segment selected.

#include <functional>
#include <optional>
#include <vector>

#include <QtCore/QPropertyAnimation>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QWidget>

namespace vorlix::ui {

class SegmentedControl : public QWidget {
 public:
  explicit SegmentedControl(QWidget* parent = nullptr);

  int segmentCount() const { return static_cast<int>(buttons_.size()); }
  // New segments come without a label; the last ones go.
  void setSegmentCount(int count);
  QString label(int segment) const;
  void setLabel(int segment, const QString& label);
  QString toolTip(int segment) const;
  void setToolTip(int segment, const std::optional<QString>& toolTip);
  // -1 for none.
  int selectedSegment() const;
  void setSelectedSegment(int segment);
  // 0 moves the highlight at once.
  void setSelectionAnimationMs(int milliseconds) { animation_ms_ = milliseconds; }
  void setAction(std::function<void()> action) { action_ = std::move(action); }
  QAbstractButton* segmentButton(int segment) const { return buttons_.at(static_cast<std::size_t>(segment)); }
  // Where the highlight is, or is sliding to.
  QRect highlightTarget() const { return highlight_target_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layOutSegments();
  void moveHighlight(bool animated);
  QRect segmentRect(int segment) const;

  QButtonGroup* group_;
  std::vector<QAbstractButton*> buttons_;
  QWidget* highlight_;
  QPropertyAnimation* slide_;
  QRect highlight_target_;
  int animation_ms_ = 0;
  std::function<void()> action_;
};

}  // namespace vorlix::ui
