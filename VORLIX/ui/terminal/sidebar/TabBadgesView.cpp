/*
 * Shows a tab's state as a row of small widgets that is replaced whenever the state it draws
 * changes. New summaries from the activity and callbacks from the spinner delay both lead to
 * rebuild(), which combines the current summary with the spinner's eligibility and compares the
 * result with what is shown. The delay runs only while the view is visible: showing it starts the
 * delay from the remembered start time, and hiding it cancels it.
 */
#include "ui/terminal/sidebar/TabBadgesView.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>

#include "ui/kit/KitColors.h"
#include "ui/kit/SpinnerView.h"
#include "ui/terminal/sidebar/AgentActivityBadge.h"
#include "ui/terminal/sidebar/SidebarStatusBadge.h"
#include "ui/terminal/sidebar/SidebarSymbol.h"

namespace vorlix::ui {
namespace {

constexpr int unreadDotDiameter = 6;
constexpr int attentionPoints = 9;
constexpr int badgeSpinnerSize = 10;
constexpr double badgeSpinnerLineWidth = 1.5;
constexpr double exitCodeFillOpacity = 0.85;

// New output: a dot in the accent colour.
class UnreadDot final : public QWidget {
 public:
  explicit UnreadDot(QWidget* parent) : QWidget(parent) { setFixedSize(unreadDotDiameter, unreadDotDiameter); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(semanticColor(SemanticColor::accent, palette()));
    painter.drawEllipse(QRectF(rect()));
  }
};

QWidget* exitCodeBadge(std::int32_t code, QWidget* parent) {
  SidebarStatusBadge::Style style;
  style.color = Qt::white;
  // The text is white, so the badge needs a fill of its own instead of the default tint of the
  // text colour.
  style.background = withAlpha(DesignColor::danger(), exitCodeFillOpacity);
  style.fontSize = 9;
  style.weight = QFont::Bold;
  style.monospaced = true;
  style.cornerRadius = 3;
  return new SidebarStatusBadge(QString::number(code), style, parent);
}

// Makes a new widget on each call, owned by `parent` until rebuild() deletes it.
QWidget* badgeWidget(TabBadge badge, const TabPaneActivity::Summary& summary, QWidget* parent) {
  switch (badge) {
    case TabBadge::unread: return new UnreadDot(parent);
    case TabBadge::attention:
      return sidebarSymbolLabel("exclamationmark.triangle.fill", attentionPoints, DesignColor::warning(), parent);
    case TabBadge::agent: return new AgentActivityBadge(summary.agentState, summary.agentReason, parent);
    case TabBadge::spinner: return new IndeterminateSpinner(badgeSpinnerSize, badgeSpinnerLineWidth, parent);
    case TabBadge::exitCode: return exitCodeBadge(summary.failedExitCode.value_or(0), parent);
  }
  return nullptr;
}

// Indexed by the number of the TabBadge, so the order has to follow that enum. A new badge needs a
// name here as well as a case in badgeWidget().
constexpr const char* badgeNames[] = {"unread", "attention", "agent", "spinner", "exit-code"};

}  // namespace

TabBadgesView::TabBadgesView(std::shared_ptr<TabPaneActivity> activity, MainQueue& queue, QWidget* parent)
    : QWidget(parent), activity_(std::move(activity)), delay_(queue, [this] { rebuild(); }), layout_(new QHBoxLayout(this)) {
  setObjectName(QStringLiteral("tab-badges"));
  setMinimumWidth(narrowest);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(spacing);
  layout_->setAlignment(Qt::AlignCenter);
  // Without an activity there is nothing to observe, and rebuild() works from an empty summary.
  if (activity_) {
    summary_ = activity_->summary.observe([this](const TabPaneActivity::Summary& summary) { summaryChanged(summary); });
  }
}

void TabBadgesView::summaryChanged(const TabPaneActivity::Summary& summary) {
  // A new start time restarts the delay; only a shown view runs it.
  if (isVisible() && summary.runningSince != running_since_) delay_.updateSpinnerEligibility(summary.runningSince);
  // Stored only after the comparison above, which needs the old time. A hidden view just remembers
  // it here, for showEvent() to pass on.
  running_since_ = summary.runningSince;
  rebuild();
}

void TabBadgesView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Hiding cancelled the delay, so the start time is handed over again even if it has not changed
  // meanwhile.
  delay_.updateSpinnerEligibility(running_since_);
  rebuild();
}

void TabBadgesView::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  delay_.cancelSpinnerDelay();
}

void TabBadgesView::rebuild() {
  // Takes the summary afresh from the activity, because the delay's callback brings none with it.
  TabBadgesModel model{.summary = activity_ ? activity_->summary.get() : TabPaneActivity::Summary{},
                       .spinnerEligible = delay_.spinnerEligible()};
  // What no badge shows changes nothing here.
  model.summary.paneCount = 0;
  model.summary.manifestSurfaceId.reset();
  // The first call must go through even if the model equals the default one in `shown_`, hence the
  // separate flag. Later, an equal model leaves the widgets in place, so a running spinner is not
  // replaced.
  if (built_ && model == shown_) return;
  built_ = true;
  shown_ = std::move(model);
  // takeAt() hands over the item, and deleting an item does not delete its widget, so both are
  // deleted here.
  while (QLayoutItem* item = layout_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const TabBadge badge : shown_.badges()) {
    QWidget* const widget = badgeWidget(badge, shown_.summary, this);
    // The name tells the badges apart from outside, for example "badge-exit-code".
    widget->setObjectName(QStringLiteral("badge-") + QLatin1String(badgeNames[static_cast<int>(badge)]));
    layout_->addWidget(widget, 0, Qt::AlignVCenter);
  }
  // Set from the same model as the badges, so text and badges change together.
  setToolTip(QString::fromStdString(shown_.tooltip()));
}

}  // namespace vorlix::ui
