#pragma once

// The theme menu of every terminal window, at the right end of its tab
// strip: each window's button with a menu model of its own, over the shared
// user overrides and user themes, reloading the configuration after a
// choice. Main thread.

#include <functional>
#include <vector>

#include "base/Signal.h"

class QObject;

namespace vorlix {
class DesktopAppearance;
}

namespace vorlix::ui {

class WindowFrame;

class ThemeMenus {
 public:
  // Gives every terminal window its button: those open now and those made
  // later.
  ThemeMenus(DesktopAppearance& appearance, std::function<void()> reloadConfig);
  // The buttons go with it, as they hold the appearance and the reload.
  ~ThemeMenus();
  ThemeMenus(const ThemeMenus&) = delete;
  ThemeMenus& operator=(const ThemeMenus&) = delete;

  // The button's object name, by which a window's is found.
  static constexpr const char* buttonName = "themeMenuButton";

 private:
  void attach(WindowFrame& frame);

  DesktopAppearance& appearance_;
  std::function<void()> reload_config_;
  Connection frames_;
  std::vector<QObject*> buttons_;
};

}  // namespace vorlix::ui
