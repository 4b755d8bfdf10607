/*
 * Gives a terminal window the state changes that need more than a plain store: the setters keep
 * the value and then call a hook through which the implementing view redraws. The background and
 * chrome are worked out from the window's controller, looked up anew on each call, with fallbacks
 * for a missing controller or pane. The results are stored in the window's fields before the show
 * hooks run, so a view may read them from either place.
 */
#include "terminal/windows/TerminalWindowView.h"

#include <nimbrel/nimbrel.h>

#include "base/NotificationCenter.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/WindowAppearance.h"
#include "platform/WindowRestoration.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

// Scales each channel so that 255 becomes 1.0 and 51 becomes 0.2; the floating-point divisor keeps
// the fractions.
Rgba rgbaOf(RgbColor color) { return {color.red / 255.0, color.green / 255.0, color.blue / 255.0}; }

}  // namespace

void TerminalWindowView::setTabColor(TerminalTabColor color) {
  if (tabColor == color) return;
  tabColor = color;
  tabColorDidChange();
  WindowRestoration::invalidateInstalled();
}

void TerminalWindowView::setSurfaceIsZoomed(bool zoomed) {
  surfaceIsZoomed = zoomed;
  zoom_state_.setSurfaceIsZoomed(zoomed);
  surfaceZoomDidChange();
}

void TerminalWindowView::setTitlebarFont(std::optional<std::string> family) {
  titlebarFont = std::move(family);
  titlebarFontDidChange();
}

void TerminalWindowView::beginClosing() {
  // Set before the notification goes out, so observers that look at the window already see it
  // closing.
  isClosing = true;
  chrome_sync_.windowWillClose();
  NotificationCenter::shared().post(willClose, static_cast<const PlatformWindow*>(this));
}

std::optional<Rgba> TerminalWindowView::terminalBackgroundColor() const {
  const BaseTerminalController* const base = BaseTerminalController::controllerOf(*this);
  if (const auto* const controller = dynamic_cast<const TerminalController*>(base)) {
    const SurfaceTree& tree = controller->surfaceTree.get();
    if (const std::shared_ptr<SurfaceViewModel> pane = backgroundPane(tree, controller->focusedSurface())) {
      const DerivedConfig& config = pane->derivedConfig.get();
      // The first colour found wins: the pane's own current one, then its configuration's, then
      // the controller's. The opacity comes from the pane's configuration in each of these cases.
      std::optional<Rgba> color = pane->backgroundState.backgroundColor.get();
      if (!color && config.backgroundColor) color = rgbaOf(*config.backgroundColor);
      if (!color) color = controller->derivedConfig().backgroundColor;
      return withBackgroundOpacity(*color, config.backgroundOpacity);
    }
  }
  // Reached without a TerminalController or without a pane to ask. With no controller of any kind,
  // default-made settings supply both colour and opacity.
  const BaseTerminalController::DerivedConfig config = base != nullptr ? base->derivedConfig() : BaseTerminalController::DerivedConfig();
  return withBackgroundOpacity(config.backgroundColor, config.backgroundOpacity);
}

void TerminalWindowView::applyBackgroundAndChrome(const DerivedConfig& config) {
  const std::optional<Rgba> terminal = terminalBackgroundColor();
  // A window that is not visible skips this block, so its stored appearance and background stay as
  // they were, but it still gets its chrome coloured below.
  if (isVisible()) {
    BaseTerminalController* const base = BaseTerminalController::controllerOf(*this);
    const TerminalController* const controller = dynamic_cast<const TerminalController*>(base);
    const Rgba fallback = config.backgroundColor ? rgbaOf(*config.backgroundColor) : Rgba{};
    const std::shared_ptr<const Config> settings = base != nullptr ? base->nimbrel()->config.get() : nullptr;
    windowAppearance = settings ? windowAppearanceForConfig(settings->config(), settings->backgroundColor()) : std::nullopt;
    background = windowBackground({.backgroundOpacity = config.backgroundOpacity,
                                   .backgroundBlur = config.backgroundBlur,
                                   .isFullScreen = isFullScreen(),
                                   .controllerWantsOpaque = controller != nullptr && controller->isBackgroundOpaque,
                                   .terminalBackground = terminal,
                                   .fallback = fallback});
    showBackground(background);
    if (background.appliesBlur && base != nullptr) {
      if (const nimbrel_app_t app = base->nimbrel()->app.get()) nimbrel_set_window_background_blur(app, this);
    }
    if (base != nullptr) base->syncColorScheme();
  }
  if (!terminal) return;
  chrome = ChromeColoring{*terminal, chromeIsDark(*terminal)};
  showChrome(*chrome);
}

bool TerminalWindowView::applyWindowPosition(std::optional<std::int16_t> x, std::optional<std::int16_t> y) {
  const std::vector<Screen> screens = WindowSystem::shared().screens();
  // The qualified name is needed because the member function hides the free one of the same name.
  // The first screen is only the fallback, and there is none when no screen is listed.
  return vorlix::applyWindowPosition(*this, x, y, screens.empty() ? std::nullopt : std::optional(screens.front()));
}

}  // namespace vorlix
