/*
 * Drives a quick terminal against a fake window and desktop. The controller asks its host for a
 * window, and the factory keeps a plain pointer to it in `view`, through which showFully and
 * hideFully end the slide by hand. Controllers refer back to this object and must not outlive it.
 */
#include "terminal/testing/QuickTerminals.h"

#include <nimbrel/nimbrel.h>

#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix::testing {

QuickTerminals::QuickTerminals(std::string_view config) : windows(config) {
  desktop.screens = {{"DP-1", "SN-1", {{0, 0}, {1600, 1000}}, {{0, 0}, {1600, 1000}}, 1}};
}

QuickTerminals::~QuickTerminals() {
  // The controller goes first, so that work it leaves on the queue runs while the windows and
  // desktop still exist.
  controller.reset();
  windows.queue.runUntilIdle();
}

std::shared_ptr<QuickTerminalController> QuickTerminals::make(std::shared_ptr<App> app, QuickTerminalPosition position,
                                                              std::optional<QuickTerminalRestorableState> restoring) {
  QuickTerminalController::Host host{[this] {
                                       auto made = std::make_unique<FakeQuickTerminalWindowView>();
                                       made->onDisplay = desktop.screens.front();
                                       // The controller owns the window; `view` is valid only as
                                       // long as that window lives.
                                       view = made.get();
                                       return made;
                                     },
                                     &desktop};
  return QuickTerminalController::create(std::move(app), position, std::move(restoring), std::move(host));
}

QuickTerminalController& QuickTerminals::make(QuickTerminalPosition position,
                                              std::optional<QuickTerminalRestorableState> restoring) {
  controller = make(windows.app, position, std::move(restoring));
  return *controller;
}

void QuickTerminals::showFully() {
  controller->show();
  // The first drain lets posted work start the slide, and the second runs what its completion
  // posts.
  windows.queue.runUntilIdle();
  if (view->running) view->finishAnimation();
  windows.queue.runUntilIdle();
}

void QuickTerminals::hideFully() {
  controller->hide();
  if (view->running) view->finishAnimation();
  windows.queue.runUntilIdle();
}

std::shared_ptr<SurfaceViewModel> QuickTerminals::onlyPane() const {
  const SurfaceTree& tree = controller->surfaceTree.get();
  return tree.isEmpty() ? nullptr : tree.surfaceAt(0);
}

bool QuickTerminals::paneShows(const std::string& text) {
  return windows.queue.runUntil([&] {
    // Looked up anew at each try, since the tree may still be empty or change while waiting.
    const std::shared_ptr<SurfaceViewModel> pane = onlyPane();
    return pane != nullptr && viewportText(pane->surface()).find(text) != std::string::npos;
  });
}

void type(const SurfaceViewModel& pane, std::string_view text) {
  nimbrel_surface_text(pane.surface(), text.data(), text.size());
}

}  // namespace vorlix::testing
