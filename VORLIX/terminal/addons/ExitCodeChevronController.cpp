/*
 * Shows the exit code of a pane's finished commands in one short-lived chip. A notice stores its
 * code and queues a single main-queue turn; that turn takes the code, tells it in the chip already
 * up or in a new one, and restarts the timer that dismisses it. While pending_code_ holds a value
 * a turn is already queued, which is how a burst folds into one update. Teardown is final: its
 * flag keeps later calls from putting up a chip.
 */
#include "terminal/addons/ExitCodeChevronController.h"

#include <optional>
#include <utility>

#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix {

ExitCodeChevronController::ExitCodeChevronController(const std::shared_ptr<SurfaceViewModel>& surface,
                                                     ExitCodeChipPresenter presenter, NotificationCenter& center,
                                                     MainQueue& queue)
    : surface_(surface),
      presenter_(std::move(presenter)),
      queue_(queue),
      notifications_(center),
      dismiss_debouncer_(chipLifetime, queue) {
  notifications_.observe(Notifications::commandFinished, surface.get(),
                         [this](const Notification& notice) { commandFinished(notice); });
}

void ExitCodeChevronController::commandFinished(const Notification& notice) {
  const std::optional<int> exitCode = notice.userInfo.get<int>(UserInfoKeys::exitCode);
  if (!exitCode) return;
  // The exchange stores the newest code and yields the previous one. A previous code, 0 included,
  // means a turn is already queued and will pick up the new value: codes 1, 0 and 7 in one turn
  // queue once and show 7.
  if (std::exchange(pending_code_, *exitCode)) return;
  queue_.post([controller = weak_from_this()] {
    const std::shared_ptr<ExitCodeChevronController> alive = controller.lock();
    if (!alive) return;
    // Emptied before showing, so that the next report queues a turn again. After a teardown it is
    // empty and the turn does nothing.
    if (const std::optional<int> code = std::exchange(alive->pending_code_, std::nullopt)) alive->showChip(*code);
  });
}

void ExitCodeChevronController::showChip(int exitCode) {
  if (torn_down_) return;
  const std::shared_ptr<SurfaceViewModel> surface = surface_.lock();
  if (!surface || !presenter_) return;
  const ExitCodeChevron chevron = exitCodeChevron(exitCode);
  // A chip that refuses the new outcome is dismissed and replaced, which keeps the pane at one
  // chip. The presenter may return null, and then chip_ stays empty.
  if (!chip_ || !chip_->show(chevron)) {
    dismissChip();
    chip_ = presenter_(*surface, chevron);
  }
  // The debouncer is the controller's and goes with it.
  dismiss_debouncer_.schedule([this] { dismissChip(); });
}

void ExitCodeChevronController::dismissChip() {
  if (chip_) chip_->dismiss();
  chip_.reset();
}

void ExitCodeChevronController::teardown() {
  torn_down_ = true;
  pending_code_.reset();
  notifications_.removeAll();
  dismiss_debouncer_.cancel();
  dismissChip();
}

ExitCodeChevronManager::ExitCodeChevronManager()
    : PerSurfaceManager([this](const std::shared_ptr<SurfaceViewModel>& surface) {
        // The inner lambda reads presenter_ when a chip is due, so a presenter given later also
        // serves controllers made before it.
        return std::make_shared<ExitCodeChevronController>(surface, [this](const auto& pane, const auto& chevron) {
          return presenter_ ? presenter_(pane, chevron) : nullptr;
        });
      }) {}

ExitCodeChevronManager& ExitCodeChevronManager::shared() {
  // Never deleted, so it stays valid for code that runs while static objects are destroyed at
  // exit.
  static auto* manager = new ExitCodeChevronManager;
  return *manager;
}

}  // namespace vorlix
