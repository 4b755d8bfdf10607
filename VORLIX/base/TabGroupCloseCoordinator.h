#pragma once

// Turns the burst of close requests that closing a whole tabbed frame sends
// (one per tab) into one decision: when every tab of the group asked within
// a tenth of a second, each request is answered `window` (close the frame
// once, with one confirmation); otherwise each is answered `tab`. Every
// window controller owns one coordinator; the requests of a group all go to
// the coordinator of the group's first tab. Main thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "base/MainQueue.h"
#include "base/TabGroup.h"
#include "base/WindowId.h"

namespace vorlix {

class TabGroupCloseCoordinator {
 public:
  enum class CloseScope : std::uint8_t { tab, window };
  using Decision = std::function<void(CloseScope)>;

  // How long the requests of one burst may lie apart.
  static constexpr std::chrono::milliseconds debounce{100};

  // What a window controller shows of itself to the coordinators. A
  // controller is registered under its window while it lives, so that a
  // request can find the coordinator of the group's first tab.
  class Controller {
   public:
    virtual TabGroupCloseCoordinator& tabGroupCloseCoordinator() = 0;

    // The controller of `window`, if one is registered.
    static Controller* of(WindowId window);

   protected:
    explicit Controller(WindowId window);
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

   private:
    WindowId window_;
  };

  explicit TabGroupCloseCoordinator(MainQueue& queue = MainQueue::shared());
  // Decides what is still collected as `tab`.
  ~TabGroupCloseCoordinator();
  TabGroupCloseCoordinator(const TabGroupCloseCoordinator&) = delete;
  TabGroupCloseCoordinator& operator=(const TabGroupCloseCoordinator&) = delete;

  // `window` is asked to close; `decide` is called once with the answer, at
  // once or when the burst is over. A repeated request from the same window
  // replaces its earlier callback.
  void requestClose(WindowId window, Decision decide);
  // Answers every collected request with `scope` and goes back to idle.
  void finish(CloseScope scope);

 private:
  bool allTabsAsked(const TabGroup& group) const;

  MainQueue& queue_;
  std::weak_ptr<const TabGroup> tabGroup_;
  std::map<WindowId, Decision> closeRequests_;
  TimerId debounceTimer_;
};

}  // namespace vorlix
