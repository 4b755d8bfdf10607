#pragma once

// The statistics line of a tab's pane: resident memory, CPU use and the
// last command's duration. It observes only the runtime and its statistics
// and touches its texts only when what they say changes, so a sample that
// formats the same repaints nothing.

#include <memory>

#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "terminal/runtime/TabRuntime.h"
#include "terminal/sidebar/TabStatsLineContent.h"

class QLabel;

namespace vorlix::ui {

class TabStatsLine final : public QWidget {
 public:
  static constexpr int spacing = 6;

  explicit TabStatsLine(std::shared_ptr<TabRuntime> runtime, QWidget* parent = nullptr);

  const TabStatsLineContent& content() const { return content_; }

 private:
  void refresh();
  void display(const TabStatsLineContent& content);

  std::shared_ptr<TabRuntime> runtime_;
  TabStatsLineContent content_;
  QLabel* memory_;
  QLabel* cpu_;
  QLabel* duration_;
  Connection stats_changed_;
  Connection runtime_changed_;
};

}  // namespace vorlix::ui
