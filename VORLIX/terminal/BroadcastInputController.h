#pragma once

// Broadcast input: the terminal windows in broadcast mode, and the key
// handler that types what is typed into a broadcasting window's focused
// pane into its other panes as well. The same handler carries the pinned
// tabs' shortcut, Alt+Shift (or Super+Shift) with a digit 1 to 9.
//
//   BroadcastMembership::install(&BroadcastInputController::shared());
//   BroadcastInputController::shared().registerOnce(KeyDownMonitorCoordinator::shared());
//
// Controllers are held weakly: one that goes away drops out by itself. The
// mode is not saved. Main thread.

#include <nimbrel/nimbrel.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "base/KeyDownEvent.h"
#include "base/KeyDownMonitorCoordinator.h"
#include "base/Published.h"
#include "bridge/Input.h"
#include "terminal/windows/BroadcastMembership.h"

namespace vorlix {

class BroadcastInputController final : public BroadcastMembership,
                                       public std::enable_shared_from_this<BroadcastInputController> {
 public:
  // Where mirrored typing goes: straight into the core surfaces, never
  // back through the key handlers. Tests record it instead.
  class Typing {
   public:
    virtual ~Typing() = default;
    virtual void text(nimbrel_surface_t surface, std::string_view utf8);
    virtual void key(nimbrel_surface_t surface, const Input::KeyEvent& event);
    // Whether the surface would run one of its bindings for the key.
    virtual bool isBinding(nimbrel_surface_t surface, const Input::KeyEvent& event) const;
  };
  // Focuses the pinned tab at a 0-based position of the pinned-tab list;
  // one outside it does nothing.
  using FocusPinnedTab = std::function<void(std::size_t position)>;

  // Created on first use, kept for the life of the process.
  static BroadcastInputController& shared();

  // None: the core's typing and the tab sidebar's pinned tabs.
  explicit BroadcastInputController(Typing* typing = nullptr, FocusPinnedTab focusPinnedTab = nullptr);
  BroadcastInputController(const BroadcastInputController&) = delete;
  BroadcastInputController& operator=(const BroadcastInputController&) = delete;

  // The broadcasting controllers' identities, for views to compare; never
  // dereferenced. Kept by publishBroadcastingControllers.
  Published<std::set<const BaseTerminalController*>> broadcastingControllers;

  bool registered() const { return registered_; }
  // Adds handleKeyDown at broadcast input's priority, holding this weakly,
  // unless it was added already. Needs the controller held by a shared_ptr.
  void registerOnce(KeyDownMonitorCoordinator& coordinator);

  // Sets broadcastingControllers to the live controllers of the set, and
  // announces a change.
  void publishBroadcastingControllers();

  // Nothing when the press was the pinned tabs' shortcut; otherwise the
  // press, after it was typed into the other panes of its window when
  // that window broadcasts.
  std::optional<KeyDownEvent> handleKeyDown(KeyDownEvent event);

  bool isBroadcasting(const BaseTerminalController& controller) const override;
  std::vector<BaseTerminalController*> controllers() const override;
  void setBroadcasting(BaseTerminalController& controller, bool on) override;
  void remove(const BaseTerminalController& controller) override;

 private:
  struct Member {
    const BaseTerminalController* identity;
    std::weak_ptr<BaseTerminalController> controller;
  };

  void mirror(const KeyDownEvent& event) const;

  std::vector<Member> broadcasting_;
  bool registered_ = false;
  Typing core_typing_;
  Typing& typing_;
  FocusPinnedTab focus_pinned_tab_;
};

}  // namespace vorlix
