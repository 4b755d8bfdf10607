#pragma once

// The application delegate's main menu: the menu definition, its items
// validated and performed through the responder chain, the delegate last.

#include <memory>

#include "shell/menu/AppMenuCommands.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/ResponderChain.h"

namespace vorlix {

class AppMainMenu final : public MainMenu {
 public:
  // Connects the delegate's outlets to the new menu's items.
  explicit AppMainMenu(AppDelegate& delegate);

  Menu& root() override { return *root_; }
  void willShow(Menu& menu) override;
  bool trigger(MenuItem& item) override;
  bool validate(MenuItem& item) override;

 private:
  std::shared_ptr<Menu> root_;
  AppMenuCommands commands_;
  ResponderChain chain_;
};

}  // namespace vorlix
