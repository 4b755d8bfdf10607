#pragma once

// The application delegate as the last responder of the main menu: the
// application-wide commands it performs by action, validated by the
// delegate's menu validation. Main thread.

#include "shell/menu/ResponderChain.h"

namespace vorlix {

class AppDelegate;

class AppMenuCommands final : public MenuResponder {
 public:
  explicit AppMenuCommands(AppDelegate& delegate) : delegate_(delegate) {}

  bool answers(std::string_view action) const override;
  bool validate(MenuItem& item) override;
  void perform(MenuItem& sender) override;

 private:
  AppDelegate& delegate_;
};

}  // namespace vorlix
