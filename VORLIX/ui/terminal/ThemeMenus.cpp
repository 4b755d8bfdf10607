/*
 * Puts a ThemeMenuButton into the title bar of each WindowFrame, both those present at
 * construction and those announced later. Each button gets its own model over the shared overrides
 * and theme registry. A button's destroyed signal takes it off the list and lets go of its model,
 * whether the button is deleted here or elsewhere.
 */
#include "ui/terminal/ThemeMenus.h"

#include <memory>
#include <utility>

#include "bridge/ThemeMenuModel.h"
#include "bridge/UserOverrides.h"
#include "bridge/UserThemeRegistry.h"
#include "ui/terminal/ThemeMenuButton.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {

// No window has a toolbar yet.
constexpr bool windows_have_toolbars = false;

ThemeMenus::ThemeMenus(DesktopAppearance& appearance, std::function<void()> reloadConfig)
    : appearance_(appearance), reload_config_(std::move(reloadConfig)) {
  for (WindowFrame* frame : WindowFrame::all()) attach(*frame);
  frames_ = WindowFrame::created().connect([this](WindowFrame& frame) { attach(frame); });
}

ThemeMenus::~ThemeMenus() {
  // The list is moved out first because each delete runs the destroyed handler, which erases from
  // buttons_ and would upset a loop over it.
  const std::vector<QObject*> buttons = std::move(buttons_);
  for (QObject* button : buttons) delete button;
}

void ThemeMenus::attach(WindowFrame& frame) {
  auto model = std::make_shared<ThemeMenuModel>(UserOverrides::shared(), appearance_, UserThemeRegistry::shared(),
                                                [this] { reload_config_(); });
  auto* const button = new ThemeMenuButton(*model, appearance_);
  button->setObjectName(QString::fromLatin1(buttonName));
  frame.addTitlebarAccessory(*button, titlebarAccessoryTopInset(windows_have_toolbars), TabRowAccessory::themeToggle);
  buttons_.push_back(button);
  // The model lives as long as its button, and is freed after it.
  QObject::connect(button, &QObject::destroyed, [this, button, model] { std::erase(buttons_, button); });
}

}  // namespace vorlix::ui
