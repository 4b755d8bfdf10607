#pragma once

// A tab's status badges side by side: unread output, attention, the
// agent's state, a spinner once a command has run for 3 seconds, and a
// failed exit code, with a tooltip that spells them out. It observes only
// the tab's activity; its spinner timer is on the main queue, whose Qt
// timers also fire while a menu is open.

#include <memory>
#include <optional>
#include <vector>

#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "base/MainQueue.h"
#include "terminal/runtime/TabPaneActivity.h"
#include "terminal/sidebar/TabBadgesModel.h"
#include "terminal/sidebar/TabSpinnerDelay.h"

class QHBoxLayout;

namespace vorlix::ui {

class TabBadgesView final : public QWidget {
 public:
  static constexpr int narrowest = 12;
  static constexpr int spacing = 4;

  explicit TabBadgesView(std::shared_ptr<TabPaneActivity> activity, MainQueue& queue = MainQueue::shared(),
                         QWidget* parent = nullptr);

  // What it draws now, leading to trailing.
  const TabBadgesModel& shown() const { return shown_; }
  bool spinnerEligible() const { return delay_.spinnerEligible(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void summaryChanged(const TabPaneActivity::Summary& summary);
  void rebuild();

  std::shared_ptr<TabPaneActivity> activity_;
  TabSpinnerDelay delay_;
  QHBoxLayout* layout_;
  TabBadgesModel shown_;
  std::optional<Date> running_since_;
  bool built_ = false;
  Connection summary_;
};

}  // namespace vorlix::ui
