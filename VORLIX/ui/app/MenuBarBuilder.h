#pragma once

// Each terminal window's menu bar, a mirror of the main menu: built anew
// when the model changes, each menu brought up to date (titles, enabled,
// check marks, hidden, shortcuts) as it opens, and a chosen item performed
// through the model. Shortcuts belong to their window. An item shows as
// disabled only while its menu is open: its key equivalent is validated as
// it is pressed, so a state that changed since never keeps the key from
// working. Main thread.

#include <vector>

#include "base/Signal.h"
#include "shell/menu/MainMenu.h"

class QMainWindow;
class QObject;

namespace vorlix::ui {

class MenuBarBuilder {
 public:
  // Gives every terminal window its bar: those open now and those made
  // later.
  explicit MenuBarBuilder(MainMenu& menu);
  ~MenuBarBuilder();
  MenuBarBuilder(const MenuBarBuilder&) = delete;
  MenuBarBuilder& operator=(const MenuBarBuilder&) = delete;

  // Gives `window` a bar of its own that follows the model while both live.
  void attach(QMainWindow& window);

 private:
  MainMenu& menu_;
  Connection frames_;
  std::vector<QObject*> bars_;
};

}  // namespace vorlix::ui
