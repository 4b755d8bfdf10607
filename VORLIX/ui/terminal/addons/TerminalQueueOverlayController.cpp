/*
 * Keeps one pane's chip in step with its queue. A change notice posts a refresh to the main queue;
 * the refresh reads the entries, asks rendering_ what has to change, and shows, updates or removes
 * the chip. After `teardown` a refresh does nothing. The manager makes a controller for a surface,
 * and installQueueOverlay registers that manager with the pane add-ons.
 */
#include "ui/terminal/addons/TerminalQueueOverlayController.h"

#include <chrono>

#include <QtCore/QPointer>

#include "terminal/windows/PaneAddOns.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {

// Watches the chip without owning it: the pointer becomes null if the widget is destroyed by other
// means, so chip() does not dangle.
struct TerminalQueueOverlayController::ShownChip {
  QPointer<TerminalQueueOverlayChip> chip;
};

TerminalQueueOverlayController::TerminalQueueOverlayController(const std::shared_ptr<SurfaceViewModel>& surface,
                                                               TerminalCommandQueue& queue, NotificationCenter& center,
                                                               MainQueue& mainQueue)
    : surface_(surface),
      queue_(queue),
      main_queue_(mainQueue),
      chip_(std::make_unique<ShownChip>()),
      notifications_(center) {
  // Notices without a pane, as a prune posts, do not reach it.
  notifications_.observe(TerminalCommandQueue::changedNotice, surface.get(), [this](const Notification&) {
    // A weak pointer, so a queued refresh neither keeps the controller alive nor touches a freed
    // one. It is taken when the notice arrives; inside the constructor weak_from_this would still
    // be empty, so the first refresh is a direct call.
    main_queue_.post([controller = weak_from_this()] {
      if (const std::shared_ptr<TerminalQueueOverlayController> alive = controller.lock()) alive->refresh();
    });
  });
  refresh();
}

// Defined here because destroying the unique_ptr needs the complete ShownChip.
TerminalQueueOverlayController::~TerminalQueueOverlayController() = default;

TerminalQueueOverlayChip* TerminalQueueOverlayController::chip() const { return chip_->chip.data(); }

void TerminalQueueOverlayController::refresh() {
  // A refresh posted before teardown can still run after it; without this check it could put the
  // chip back.
  if (torn_down_) return;
  const std::shared_ptr<SurfaceViewModel> surface = surface_.lock();
  if (surface == nullptr) return;
  const std::vector<TerminalCommandQueue::Entry> entries = queue_.entries(surface);
  switch (rendering_.refresh(entries, chip() != nullptr)) {
    case QueueOverlayRendering::Change::none: return;
    // Relies on rendering_ answering `update` only when told that a chip exists, as chip() is not
    // checked again.
    case QueueOverlayRendering::Change::update: chip()->update(entries); return;
    case QueueOverlayRendering::Change::show: showChip(surface, entries); return;
    case QueueOverlayRendering::Change::remove: removeChip(); return;
  }
}

void TerminalQueueOverlayController::showChip(const std::shared_ptr<SurfaceViewModel>& surface,
                                              const std::vector<TerminalCommandQueue::Entry>& entries) {
  SurfaceView* const view = shownViewOf(*surface);
  if (view == nullptr) {
    // Shown once a window shows the pane, at a later refresh.
    rendering_.forget();
    return;
  }
  auto* const chip = new TerminalQueueOverlayChip(surface, entries, queue_);
  chip->placeAtCorner(pillHost(*view));
  chip_->chip = chip;
}

void TerminalQueueOverlayController::removeChip() {
  if (TerminalQueueOverlayChip* const shown = chip()) shown->dismiss(std::chrono::milliseconds(0));
  // Cleared at once, so chip() is null even if the widget is freed later.
  chip_->chip = nullptr;
}

std::optional<std::string> TerminalQueueOverlayController::chipLabel() const {
  if (chip() == nullptr) return std::nullopt;
  return chip()->labelText();
}

void TerminalQueueOverlayController::teardown() {
  torn_down_ = true;
  notifications_.removeAll();
  removeChip();
}

TerminalQueueOverlayManager::TerminalQueueOverlayManager()
    : PerSurfaceManager([](const std::shared_ptr<SurfaceViewModel>& surface) {
        // It must be made as a shared_ptr, or weak_from_this would stay empty and no notice would
        // lead to a refresh.
        return std::make_shared<TerminalQueueOverlayController>(surface);
      }) {}

TerminalQueueOverlayManager& TerminalQueueOverlayManager::shared() {
  // Never deleted, so the registry address handed out below stays valid until the process ends.
  static auto* const manager = new TerminalQueueOverlayManager;
  return *manager;
}

void installQueueOverlay() {
  PaneAddOns& addOns = PaneAddOns::shared();
  addOns.install(PaneAddOns::Registry::queueOverlay, &TerminalQueueOverlayManager::shared().registry);
  addOns.commandQueuePrune = [] { TerminalCommandQueue::shared().pruneDetached(); };
}

}  // namespace vorlix::ui
