/*
 * Turns the runtime's values into a content value and that into three labels. Changes of the
 * statistics and of the runtime both call refresh(), which builds the next content and calls
 * display() only when it differs from the last.
 */
#include "ui/terminal/sidebar/TabStatsLine.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include "ui/terminal/sidebar/SidebarText.h"

namespace vorlix::ui {
namespace {

constexpr double statsPoints = 10;

// A missing value hides its label, and the layout then closes the gap; the old text stays in the
// hidden label.
void showText(QLabel& label, const std::optional<std::string>& text) {
  label.setVisible(text.has_value());
  if (text) label.setText(QString::fromStdString(*text));
}

}  // namespace

TabStatsLine::TabStatsLine(std::shared_ptr<TabRuntime> runtime, QWidget* parent)
    : QWidget(parent),
      runtime_(std::move(runtime)),
      memory_(sidebarLabel({}, {.points = statsPoints, .monospaced = true}, SemanticColor::secondaryLabel)),
      cpu_(sidebarLabel({}, {.points = statsPoints, .monospaced = true}, SemanticColor::secondaryLabel)),
      duration_(sidebarLabel({}, {.points = statsPoints}, SemanticColor::secondaryLabel)) {
  setObjectName(QStringLiteral("tab-stats-line"));
  memory_->setObjectName(QStringLiteral("stats-memory"));
  cpu_->setObjectName(QStringLiteral("stats-cpu"));
  duration_->setObjectName(QStringLiteral("stats-duration"));
  auto* const layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  for (QLabel* label : {memory_, cpu_, duration_}) layout->addWidget(label, 0, Qt::AlignVCenter);
  layout->addStretch(1);
  // The labels must match the default content from the start: without a runtime nothing else sets
  // them, and refresh() skips content equal to that default.
  display(content_);
  if (!runtime_) return;
  stats_changed_ = runtime_->stats.changed.connect([this] { refresh(); });
  runtime_changed_ = runtime_->changed.connect([this] { refresh(); });
  refresh();
}

void TabStatsLine::refresh() {
  // The pid counts only as present or absent, so a change from 41 to 42 alone makes no new
  // content.
  const TabStatsLineContent next =
      TabStatsLineContent::make(runtime_->stats.rss.get(), runtime_->stats.cpuPercent.get(), runtime_->lastDuration.get(),
                                runtime_->foregroundPid.get().has_value());
  if (next == content_) return;
  content_ = next;
  display(content_);
}

void TabStatsLine::display(const TabStatsLineContent& content) {
  showText(*memory_, content.rss);
  showText(*cpu_, content.cpu);
  std::optional<std::string> duration;
  if (content.lastDuration) duration = TabStatsLineContent::durationText(*content.lastDuration);
  showText(*duration_, duration);
  duration_->setToolTip(QString::fromStdString(TabStatsLineContent::durationTooltip(content.commandRunning)));
}

}  // namespace vorlix::ui
