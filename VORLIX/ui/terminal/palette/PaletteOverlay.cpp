/*
 * Opens and closes a palette as a shared flag changes. The flag's observer leads to open(), which
 * takes the current pane, asks the subclass for a setup, and builds the model and then the view on
 * it; close() undoes this in steps spread over later event turns. An event filter on the area
 * keeps the gap and width fitted as the area resizes.
 */
#include "ui/terminal/palette/PaletteOverlay.h"

#include <QtCore/QEvent>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "base/MainQueue.h"
#include "bridge/App.h"
#include "bridge/Config.h"
#include "bridge/FocusHandOver.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/palette/CommandUsageTracker.h"
#include "ui/terminal/palette/CommandPaletteView.h"

namespace vorlix::ui {

PaletteOverlay::PaletteOverlay(const char* name, Published<bool>& isPresented, App& app, PaneSource pane,
                               QWidget& area, QWidget* parent)
    : QWidget(parent), is_presented_(isPresented), app_(app), pane_source_(std::move(pane)), area_(area) {
  setObjectName(QString::fromLatin1(name));
  auto* const column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  area_.installEventFilter(this);
  hide();
}

PaletteOverlay::~PaletteOverlay() {
  // The observer goes first, so no flag change can reach a half-destroyed overlay. The palette is
  // deleted here because `model_`, which it refers to, is destroyed after this body.
  presented_.disconnect();
  area_.removeEventFilter(this);
  delete palette_;
}

// Opening calls the pure virtual setupFor(), which has no override yet while this base is being
// constructed; hence a separate step.
void PaletteOverlay::start() {
  presented_ = is_presented_.observe([this](bool presented) { presentationChanged(presented); });
}

bool PaletteOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &area_ && event->type() == QEvent::Resize) fitGap();
  return QWidget::eventFilter(watched, event);
}

void PaletteOverlay::fitGap() {
  // An area 600 pixels high gives a gap of 600 * 0.05 = 30; fractions are cut off.
  layout()->setContentsMargins(0, static_cast<int>(area_.height() * topGapShare), 0, 0);
  if (palette_ != nullptr) palette_->setFixedWidth(std::min(CommandPaletteView::maximumWidth, area_.width()));
}

void PaletteOverlay::presentationChanged(bool presented) {
  if (presented && palette_ == nullptr) open();
  if (!presented && palette_ != nullptr) close();
}

void PaletteOverlay::open() {
  const std::shared_ptr<SurfaceViewModel> pane = pane_source_ ? pane_source_() : nullptr;
  if (pane == nullptr) return;
  pane_ = pane;
  CommandPaletteSetup setup = setupFor(pane);
  const std::shared_ptr<const Config> config = app_.config.get();
  setup.isPresented = &is_presented_;
  setup.backgroundColor = config ? config->backgroundColor() : Rgba{};
  setup.usage = &CommandUsageTracker::shared();
  model_ = std::make_unique<CommandPaletteModel>(std::move(setup));
  palette_ = new CommandPaletteView(*model_, this);
  layout()->addWidget(palette_);
  fitGap();
  show();
  palette_->show();
}

void PaletteOverlay::close() {
  hide();
  // The palette may be closing from inside one of its own handlers: it goes
  // on a later turn, and its model only after it.
  palette_->hide();
  // destroyed() is emitted from the QObject base destructor, after the view's own destructor has
  // run, so the model outlives the view's last use of it.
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
