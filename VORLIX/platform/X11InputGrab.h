#pragma once

// The input grab of an X11 session, on a connection of its own that Qt never
// sees. A lock thread reads the grabbed events and watches the heartbeat;
// every use of the connection holds one mutex, so the main thread's grabs
// and releases and the thread's reads never cross.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/MainQueue.h"
#include "platform/InputGrab.h"

typedef struct _XDisplay Display;

namespace vorlix {

class X11InputGrab final : public InputGrab {
 public:
  // `display` is the X display's name (DISPLAY); `lockScreen` runs on the
  // lock thread when the heartbeat stalled.
  X11InputGrab(MainQueue& queue, std::string display, std::function<void()> lockScreen);
  ~X11InputGrab() override;
  X11InputGrab(const X11InputGrab&) = delete;
  X11InputGrab& operator=(const X11InputGrab&) = delete;

  void setHandlers(Handlers handlers) override;
  std::expected<void, GrabRefusal> grab() override;
  void release() override;
  bool isHeld() const override;
  void beat() override;
  std::optional<std::string> fullScreenWindowOwner() const override;

 private:
  using Clock = std::chrono::steady_clock;

  bool connect();  // under mutex_
  std::expected<void, GrabRefusal> grabBoth() const;  // under mutex_
  void ungrabBoth() const;  // under mutex_
  void serve();
  void readEvents();  // under mutex_
  bool stalled();  // under mutex_

  MainQueue& queue_;
  std::string display_name_;
  std::function<void()> lock_screen_;
  // Posts reach the handlers weakly: those of a replaced set never run.
  std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();

  mutable std::mutex mutex_;
  Display* display_ = nullptr;
  bool held_ = false;
  std::atomic<Clock::rep> last_beat_{0};
  std::atomic<bool> stopping_{false};
  int wake_fds_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace vorlix
