/*
 * Gives terminal controllers fake windows on a fake desktop through hooks installed for the whole
 * program. The maker keeps both the window and its controller; closing a window lets go of the
 * controller but leaves the window in `views`.
 */
#include "terminal/testing/TerminalWindows.h"

#include <algorithm>

#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix::testing {

TerminalWindows::TerminalWindows(std::string_view config)
    : defaults(folder.path() / "defaults", queue), app(makeApp(folder, config)) {
  TerminalController::installPositionDefaults(&defaults);
  desktop.screenList.push_back(fakeScreen({1440, 900}, 30));
  TerminalController::installWindowMaker(
      [this](const std::shared_ptr<TerminalController>& controller, std::string_view style) -> TerminalWindowView* {
        auto view = std::make_unique<FakeTerminalWindowView>();
        FakeTerminalWindowView& window = *view;
        window.onScreen = desktop.screenList.front();
        // Holds the controller by bare pointer, since a shared one would keep it alive from its
        // own window. The captured window stays valid because `views` still owns it after the
        // close.
        window.onClose = [this, &window, raw = controller.get()] {
          desktop.remove(window);
          std::erase_if(held_, [raw](const auto& held) { return held.get() == raw; });
        };
        if (prepare) prepare(window);
        desktop.add(window);
        held_.push_back(controller);
        views.push_back(std::move(view));
        styles.emplace_back(style);
        return &window;
      });
}

TerminalWindows::~TerminalWindows() {
  // The maker captures this object, so it is taken out before anything is released.
  TerminalController::installWindowMaker(nullptr);
  TerminalController::installPositionDefaults(nullptr);
  desktop.windowList.clear();
  held_.clear();
  // Each run of the queue finishes work posted by the release before it, while the app still
  // exists.
  queue.runUntilIdle();
  for (const auto& view : views) view->floatingPane.reset();
  queue.runUntilIdle();
  // A pane outside every window keeps asking for the focus for a while.
  queue.advance(std::chrono::seconds(1));
  app.reset();
  queue.runUntilIdle();
}

std::shared_ptr<TerminalController> TerminalWindows::open(std::optional<SurfaceConfiguration> baseConfig,
                                                          std::optional<SurfaceTree> tree, bool load) {
  std::shared_ptr<TerminalController> controller =
      TerminalController::create(app, std::move(baseConfig), std::move(tree));
  if (load) controller->loadWindow();
  return controller;
}

FakeTerminalWindowView* TerminalWindows::viewOf(const BaseTerminalController& controller) const {
  // Finds nothing until the controller has been set as its window's delegate.
  const auto found = std::ranges::find_if(views, [&](const auto& view) { return view->delegate == &controller; });
  return found == views.end() ? nullptr : found->get();
}

std::shared_ptr<SurfaceViewModel> TerminalWindows::pane() const { return SurfaceViewModel::create(*app); }

}  // namespace vorlix::testing
