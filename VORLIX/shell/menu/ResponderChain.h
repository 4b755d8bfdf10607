#pragma once

// Who performs a menu item's action and decides whether it is enabled. An
// item aimed at the delegate goes to the delegate; any other goes to the key
// window's responders (its focused pane, then its terminal controller) and
// then the delegate. The first that answers the action performs and
// validates it; an action nobody answers is disabled. Main thread.

#include <string_view>

#include "base/Menu.h"

namespace vorlix {

class TerminalController;

class MenuResponder {
 public:
  virtual ~MenuResponder() = default;

  virtual bool answers(std::string_view action) const = 0;
  // Whether the item is enabled; it may retitle or tick the item.
  virtual bool validate(MenuItem& item) = 0;
  virtual void perform(MenuItem& sender) = 0;
};

class ResponderChain {
 public:
  // `delegate` ends every chain.
  explicit ResponderChain(MenuResponder& delegate) : delegate_(delegate) {}

  // Sets the item's enabled flag. An item without an action keeps the one
  // it was made with: a submenu's holder is enabled, a placeholder not.
  void validate(MenuItem& item);
  // False when nobody answers its action.
  bool perform(MenuItem& item);

 private:
  template <class Use>
  bool withResponder(const MenuItem& item, Use use);

  MenuResponder& delegate_;
};

// The controller whose window is the key window; none when the key window
// is no terminal window or there is none.
TerminalController* keyTerminalController();

}  // namespace vorlix
