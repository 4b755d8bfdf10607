#include "ui/terminal/palette/QuickSwitcherView.h"

#include <QtCore/QEvent>
#include <algorithm>
#include <QtWidgets/QVBoxLayout>

#include "base/MainQueue.h"
#include "bridge/App.h"
#include "bridge/Config.h"
#include "bridge/FocusHandOver.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/palette/CommandPaletteModel.h"
#include "terminal/palette/CommandUsageTracker.h"
#include "terminal/palette/QuickSwitcherLive.h"
#include "terminal/palette/RecentCommandTracker.h"
#include "terminal/palette/ShellHistoryProvider.h"
#include "ui/terminal/palette/CommandPaletteView.h"

namespace vorlix::ui {

QuickSwitcherView::QuickSwitcherView(Published<bool>& isPresented, App& app, PaneSource pane, QWidget& area,
                                     QWidget* parent)
    : QWidget(parent), is_presented_(isPresented), app_(app), pane_source_(std::move(pane)), area_(area) {
  setObjectName(QString::fromLatin1(widgetName));
  auto* const column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  area_.installEventFilter(this);
  hide();
  presented_ = is_presented_.observe([this](bool presented) { presentationChanged(presented); });
}

QuickSwitcherView::~QuickSwitcherView() {
  presented_.disconnect();
  area_.removeEventFilter(this);
  delete palette_;
}

bool QuickSwitcherView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &area_ && event->type() == QEvent::Resize) fitGap();
  return QWidget::eventFilter(watched, event);
}

void QuickSwitcherView::fitGap() {
  layout()->setContentsMargins(0, static_cast<int>(area_.height() * topGapShare), 0, 0);
  if (palette_ != nullptr) palette_->setFixedWidth(std::min(CommandPaletteView::maximumWidth, area_.width()));
}

void QuickSwitcherView::presentationChanged(bool presented) {
  if (presented && palette_ == nullptr) open();
  if (!presented && palette_ != nullptr) close();
}

void QuickSwitcherView::open() {
  const std::shared_ptr<SurfaceViewModel> pane = pane_source_ ? pane_source_() : nullptr;
  if (pane == nullptr) return;
  pane_ = pane;
  const std::shared_ptr<const Config> config = app_.config.get();
  model_ = std::make_unique<CommandPaletteModel>(CommandPaletteSetup{
      .isPresented = &is_presented_,
      .backgroundColor = config ? config->backgroundColor() : Rgba{},
      .options = liveQuickSwitcherOptions(pane, RecentCommandTracker::shared(), ShellHistoryProvider::shared()),
      .usage = &CommandUsageTracker::shared()});
  palette_ = new CommandPaletteView(*model_, this);
  layout()->addWidget(palette_);
  fitGap();
  show();
  palette_->show();
}

void QuickSwitcherView::close() {
  hide();
  // The palette may be closing from inside one of its own handlers: it goes
  // on a later turn, and its model only after it.
  palette_->hide();
  connect(palette_, &QObject::destroyed, [model = model_.release()] { delete model; });
  palette_->deleteLater();
  palette_ = nullptr;
  MainQueue::shared().post([pane = pane_] {
    const std::shared_ptr<SurfaceViewModel> alive = pane.lock();
    if (alive != nullptr && alive->focusPort != nullptr && alive->focusPort->hasWindow()) {
      alive->focusPort->makeFirstResponder();
    }
  });
}

}  // namespace vorlix::ui
