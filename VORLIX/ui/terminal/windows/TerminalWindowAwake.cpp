/*
 * Takes a page that already sits in its frame from bare construction to the state the
 * configuration asks for. Observers hear of the awakening first; then the configuration is reduced
 * to a settings value, from which terminalWindowSetup() derives the title, decorations, buttons,
 * accessories and level that are applied in turn. Without a frame the work stops after the title.
 */
#include "ui/terminal/windows/TerminalWindowAwake.h"

#include <variant>

#include "base/NotificationCenter.h"
#include "bridge/Config.h"
#include "terminal/windows/TerminalWindowSetup.h"
#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

// The visual that can show through is chosen as the window is made.
bool wantsTranslucency(const Config& config) {
  // Either one is enough: an opacity of 0.9 with the blur disabled counts, and so does full
  // opacity with a blur other than Disabled.
  return config.backgroundOpacity() < 1 ||
         !std::holds_alternative<Config::BackgroundBlur::Disabled>(config.backgroundBlur().value);
}

TerminalWindowSettings settingsOf(const Config* config) {
  if (config == nullptr) return {};
  return {.title = config->title(),
          .windowDecorations = config->windowDecorations(),
          .macosWindowButtons = config->macosWindowButtons()};
}

}  // namespace

void awakeTerminalWindow(TabPage& page, const Config* config, const std::optional<DefaultsValue>& storedLevel) {
  NotificationCenter::shared().post(TerminalWindowView::didAwake, static_cast<const PlatformWindow*>(&page));
  preferTabbingForThisTurn(page, page.aliveToken());
  const TerminalWindowSetup setup = terminalWindowSetup(settingsOf(config), true, storedLevel);
  if (setup.title) page.setTitle(*setup.title);
  WindowFrame* const frame = page.windowFrame();
  if (frame == nullptr) return;
  // Comes before the first show, as Qt reads this attribute when it creates the native window.
  frame->setTranslucent(config != nullptr && wantsTranslucency(*config));
  page.setDecorated(!setup.frameless);
  if (setup.frameless) frame->hideTabRow();
  if (setup.hidesWindowButtons) page.hideWindowButtons();
  frame->installRowAccessories(setup.rowAccessories);
  page.setLevel(setup.level);
}

}  // namespace vorlix::ui
