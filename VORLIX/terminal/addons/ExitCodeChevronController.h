#pragma once

// The exit-code chip of one pane: each command the pane reports finished
// shows its outcome in the chip at the pane's bottom-right corner, and the
// chip fades away four seconds after the last report. The chip is shown one
// main-queue turn after the report, so a controller torn down in between
// shows nothing; the reports of one turn show only the last of them, and
// the pane keeps its one chip while it shows, so a burst of reports (a
// pasted script, a replayed session) costs the same for each. Main thread.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "base/Debouncer.h"
#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "base/Subscriptions.h"
#include "terminal/addons/ExitCodeChevron.h"
#include "terminal/addons/PerSurfaceController.h"
#include "terminal/addons/PerSurfaceManager.h"
#include "terminal/addons/ShownPill.h"

namespace vorlix {

class SurfaceViewModel;

using ShownExitCodeChip = ShownChip<ExitCodeChevron>;

// Puts a chip for `chevron` at the corner of `surface`'s view and fades it
// in; none while the pane shows in no view.
using ExitCodeChipPresenter = std::function<std::unique_ptr<ShownExitCodeChip>(const SurfaceViewModel& surface,
                                                                               const ExitCodeChevron& chevron)>;

class ExitCodeChevronController final : public PerSurfaceController,
                                        public std::enable_shared_from_this<ExitCodeChevronController> {
 public:
  static constexpr std::chrono::milliseconds chipLifetime{4000};

  // Made only as a shared object, since its deferred steps hold it weakly.
  ExitCodeChevronController(const std::shared_ptr<SurfaceViewModel>& surface, ExitCodeChipPresenter presenter,
                            NotificationCenter& center = NotificationCenter::shared(),
                            MainQueue& queue = MainQueue::shared());

  void teardown() override;
  void refresh() override {}

  bool showsChip() const { return chip_ != nullptr; }

 private:
  void commandFinished(const Notification& notice);
  void showChip(int exitCode);
  void dismissChip();

  std::weak_ptr<SurfaceViewModel> surface_;
  ExitCodeChipPresenter presenter_;
  MainQueue& queue_;
  std::unique_ptr<ShownExitCodeChip> chip_;
  // The last code reported since the turn that shows it was queued.
  std::optional<int> pending_code_;
  NotificationBag notifications_;
  Debouncer dismiss_debouncer_;
  bool torn_down_ = false;
};

class ExitCodeChevronManager final : public PerSurfaceManager<ExitCodeChevronController> {
 public:
  static ExitCodeChevronManager& shared();

  // How the shared manager's controllers show their chips; until one is
  // given they show none.
  void usePresenter(ExitCodeChipPresenter presenter) { presenter_ = std::move(presenter); }

 private:
  ExitCodeChevronManager();

  ExitCodeChipPresenter presenter_;
};

}  // namespace vorlix
