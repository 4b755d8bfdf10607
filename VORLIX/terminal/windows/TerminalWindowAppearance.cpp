/*
 * Turns settings into plain values for a window's background, chrome, level, position and shortcut
 * label. All but applyWindowPosition are pure functions; that one reads the window's screen and
 * frame, asks configuredWindowOrigin for the new corner and moves the window.
 */
#include "terminal/windows/TerminalWindowAppearance.h"

#include <algorithm>
#include <variant>

namespace vorlix {

bool isGlassBlur(const Config::BackgroundBlur& blur) {
  return std::holds_alternative<Config::BackgroundBlur::MacosGlassRegular>(blur.value) ||
         std::holds_alternative<Config::BackgroundBlur::MacosGlassClear>(blur.value);
}

Rgba withBackgroundOpacity(Rgba color, double opacity) {
  color.alpha = std::clamp(opacity, 0.001, 1.0);
  return color;
}

WindowBackground windowBackground(const WindowBackgroundInput& input) {
  const bool glass = isGlassBlur(input.backgroundBlur);
  // Full opacity is not enough under glass, which still has to show through; full screen and the
  // controller's choice override both.
  const bool opaque =
      input.isFullScreen || input.controllerWantsOpaque || (input.backgroundOpacity >= 1 && !glass);
  if (opaque) {
    // The alpha is forced to 1 below, since a terminal colour may carry its own transparency.
    Rgba color = input.terminalBackground.value_or(input.fallback);
    color.alpha = 1;
    return {.opaque = true, .color = color, .appliesBlur = false};
  }
  // Blur depends on glass alone here, so it is also true when the blur setting is disabled.
  return {.opaque = false, .color = Rgba{1, 1, 1, 0.001}, .appliesBlur = !glass};
}

bool chromeIsDark(Rgba background) { return !(background.luminance() > 0.5); }

std::optional<Point> configuredWindowOrigin(std::optional<std::int16_t> x, std::optional<std::int16_t> y,
                                            const Rect& visibleFrame, const Rect& frame) {
  if (!x || !y) return std::nullopt;
  double originX = std::max(visibleFrame.minX() + *x, visibleFrame.minX());
  // The origin is the bottom-left corner, hence the height is subtracted too: 870 - 50 - 600 =
  // 220.
  double originY = std::max(visibleFrame.maxY() - *y - frame.size.height, visibleFrame.minY());
  originX = std::min(originX, visibleFrame.maxX() - frame.size.width);
  // This limit runs last, so a frame taller than the visible area keeps its top at maxY: 870 -
  // 1000 = -130.
  originY = std::min(originY, visibleFrame.maxY() - frame.size.height);
  return Point{originX, originY};
}

bool applyWindowPosition(PlatformWindow& window, std::optional<std::int16_t> x, std::optional<std::int16_t> y,
                         const std::optional<Screen>& fallbackScreen) {
  if (!x || !y) return false;
  std::optional<Screen> screen = window.screen();
  if (!screen) screen = fallbackScreen;
  if (!screen) return false;
  Rect frame = window.frame();
  // The dereference relies on the check of both offsets above.
  frame.origin = *configuredWindowOrigin(x, y, screen->visibleFrame, frame);
  window.setFrame(frame, true);
  return true;
}

WindowLevel windowLevelFromDefault(const std::optional<DefaultsValue>& stored) {
  if (!stored) return WindowLevel::normal;
  if (const std::int64_t* level = stored->get<std::int64_t>()) return *level > 0 ? WindowLevel::floating : WindowLevel::normal;
  if (const double* level = stored->get<double>()) return *level > 0 ? WindowLevel::floating : WindowLevel::normal;
  return WindowLevel::normal;
}

std::string keyEquivalentLabelText(const std::optional<std::string>& keyEquivalent) {
  return keyEquivalent ? *keyEquivalent + " " : std::string();
}

}  // namespace vorlix
