#pragma once

// Holding Alt by itself for 0.6 seconds shows the shortcut cheatsheet over
// the current window; any other modifier state takes it away. Only modifier
// changes reach it, so an ordinary key pressed while Alt is held neither
// stops the wait nor hides the card.
//
//   Idle    --Alt alone-->      Waiting (deadline 0.6 s ahead)
//   Waiting --Alt alone-->      Waiting (the first deadline stands)
//   Waiting --anything else-->  Idle    (deadline cancelled)
//   Waiting --deadline-->       Shown   (presenter shows)
//   Shown   --anything else-->  Idle    (presenter hides)

#include <chrono>
#include <optional>

#include "base/MainQueue.h"
#include "base/Published.h"

namespace vorlix {

// The four modifiers that count, as they are after a change; Caps Lock and
// the others never do, and left and right keys are alike.
struct ModifierState {
  bool alt = false;
  bool shift = false;
  bool control = false;
  bool super = false;

  bool altAlone() const { return alt && !shift && !control && !super; }
};

// Puts the card up over the current window and takes it down again. Showing
// with no window to cover shows nothing.
class CheatsheetPresenter {
 public:
  virtual ~CheatsheetPresenter() = default;
  virtual void show() = 0;
  virtual void hide() = 0;
};

class KeybindingsOverlayController {
 public:
  static constexpr std::chrono::milliseconds holdThreshold{600};

  explicit KeybindingsOverlayController(MainQueue& queue = MainQueue::shared());
  ~KeybindingsOverlayController();
  KeybindingsOverlayController(const KeybindingsOverlayController&) = delete;
  KeybindingsOverlayController& operator=(const KeybindingsOverlayController&) = delete;

  // Created on first use over the shared main queue, never released.
  static KeybindingsOverlayController& shared();

  // The presenter the card goes to, or none; not owned.
  void setPresenter(CheatsheetPresenter* presenter) { presenter_ = presenter; }

  void handleModifiersChanged(const ModifierState& modifiers);

  const Published<bool>& isVisible() const { return visible_; }
  bool isWaiting() const { return pending_show_.has_value(); }

 private:
  void scheduleShow();
  void showAtDeadline();

  MainQueue& queue_;
  CheatsheetPresenter* presenter_ = nullptr;
  std::optional<TimerId> pending_show_;
  Published<bool> visible_{false};
};

}  // namespace vorlix
