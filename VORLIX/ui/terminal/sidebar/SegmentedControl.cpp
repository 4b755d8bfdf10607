/*
 * Keeps one checkable button per segment, both in a vector and in an exclusive group where a
 * button's id equals its index. A click and setSelectedSegment both change the group's checked
 * button, and the toggle signal that follows moves a highlight widget lying behind the buttons.
 * Changes of segment count or of size go through layOutSegments, which places the buttons and
 * snaps the highlight to the checked one.
 */
#include "ui/terminal/sidebar/SegmentedControl.h"

#include <algorithm>

#include <QtCore/QEasingCurve>
#include <QtCore/QPropertyAnimation>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QToolButton>

namespace vorlix::ui {

namespace {

// The buttons draw only their text; the highlight behind them shows which
// one is selected.
constexpr auto segment_style =
    "QToolButton { border: none; background: transparent; padding: 2px 1px; }"
    "QToolButton:checked { font-weight: 600; }";
// The small control size: 11 points where the standard is 13.
constexpr double small_control_scale = 0.85;
constexpr auto highlight_style = "background: palette(base); border: 1px solid palette(mid); border-radius: 4px;";

}  // namespace

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent),
      group_(new QButtonGroup(this)),
      highlight_(new QWidget(this)),
      slide_(new QPropertyAnimation(highlight_, "geometry", this)) {
  group_->setExclusive(true);
  // Clicks alone run the action: a selection made through setSelectedSegment does not, while a
  // click on the segment already selected does.
  QObject::connect(group_, &QButtonGroup::idClicked, this, [this] {
    if (action_) action_();
  });
  QObject::connect(group_, &QButtonGroup::idToggled, this, [this](int /*segment*/, bool checked) {
    // A change of selection toggles two buttons, the old one off and the new one on; only the
    // second moves the highlight.
    if (checked) moveHighlight(animation_ms_ > 0 && isVisible());
  });
  highlight_->setAttribute(Qt::WA_StyledBackground);
  highlight_->setStyleSheet(QString::fromLatin1(highlight_style));
  highlight_->hide();
  slide_->setEasingCurve(QEasingCurve::InOutQuad);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SegmentedControl::setSegmentCount(int count) {
  count = std::max(count, 0);
  while (segmentCount() > count) {
    QAbstractButton* const last = buttons_.back();
    buttons_.pop_back();
    // Taking away the checked button leaves the group with none checked, so layOutSegments below
    // hides the highlight.
    group_->removeButton(last);
    delete last;
  }
  while (segmentCount() < count) {
    auto* const button = new QToolButton(this);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet(QString::fromLatin1(segment_style));
    QFont small = button->font();
    small.setPointSizeF(small.pointSizeF() * small_control_scale);
    button->setFont(small);
    // The id is the count before the push, so it equals the index; removing only from the end
    // keeps that true.
    group_->addButton(button, segmentCount());
    buttons_.push_back(button);
    // A child added to a parent already on screen stays hidden until it is shown.
    button->show();
  }
  updateGeometry();
  layOutSegments();
}

QString SegmentedControl::label(int segment) const { return segmentButton(segment)->text(); }

void SegmentedControl::setLabel(int segment, const QString& label) {
  segmentButton(segment)->setText(label);
  updateGeometry();
}

QString SegmentedControl::toolTip(int segment) const { return segmentButton(segment)->toolTip(); }

void SegmentedControl::setToolTip(int segment, const std::optional<QString>& toolTip) {
  segmentButton(segment)->setToolTip(toolTip.value_or(QString()));
}

int SegmentedControl::selectedSegment() const { return group_->checkedId(); }

void SegmentedControl::setSelectedSegment(int segment) {
  if (segment >= 0 && segment < segmentCount()) {
    segmentButton(segment)->setChecked(true);
  } else if (QAbstractButton* const checked = group_->checkedButton()) {
    // An exclusive group keeps one checked; none is let go for a moment.
    group_->setExclusive(false);
    checked->setChecked(false);
    group_->setExclusive(true);
    // The toggle handler ignores an unchecking, so the highlight has to be hidden from here.
    moveHighlight(false);
  }
}

// Each segment is given the width of the widest: hints of 20, 34 and 28 make 3 * 34 = 102.
QSize SegmentedControl::sizeHint() const {
  int widest = 0;
  int tallest = 0;
  for (const QAbstractButton* button : buttons_) {
    widest = std::max(widest, button->sizeHint().width());
    tallest = std::max(tallest, button->sizeHint().height());
  }
  if (buttons_.empty()) tallest = QToolButton().sizeHint().height();
  return {widest * segmentCount(), tallest};
}

QSize SegmentedControl::minimumSizeHint() const { return {segmentCount() * 8, sizeHint().height()}; }

void SegmentedControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layOutSegments();
}

// Rounds the edges, not the width, so neighbours meet without a gap and the last ends at the full
// width: 100 over 3 segments has its edges at 0, 33, 66 and 100. Needs at least one segment, as it
// divides by the count.
QRect SegmentedControl::segmentRect(int segment) const {
  const int count = segmentCount();
  const int left = width() * segment / count;
  const int right = width() * (segment + 1) / count;
  return {left, 0, right - left, height()};
}

void SegmentedControl::layOutSegments() {
  for (int segment = 0; segment < segmentCount(); ++segment) segmentButton(segment)->setGeometry(segmentRect(segment));
  // A slide under way is aimed at a rectangle from the old layout, so it is dropped for a jump.
  moveHighlight(false);
}

void SegmentedControl::moveHighlight(bool animated) {
  const int segment = selectedSegment();
  slide_->stop();
  if (segment < 0) {
    highlight_->hide();
    highlight_target_ = QRect();
    return;
  }
  highlight_target_ = segmentRect(segment);
  // Read before show() changes it; a highlight that was hidden has no place to slide from and
  // jumps.
  const bool was_shown = !highlight_->isHidden();
  highlight_->show();
  highlight_->lower();
  if (animated && was_shown) {
    slide_->setDuration(animation_ms_);
    // A slide that was stopped part-way leaves the highlight there, and the next one goes on from
    // that spot.
    slide_->setStartValue(highlight_->geometry());
    slide_->setEndValue(highlight_target_);
    slide_->start();
  } else {
    highlight_->setGeometry(highlight_target_);
  }
}

}  // namespace vorlix::ui
