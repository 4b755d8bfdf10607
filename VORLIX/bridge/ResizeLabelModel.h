#pragma once

// When the pane's size label shows, without its widget: while the pane is
// resized it shows the grid size, and it goes the configured time after the
// size stopped changing. Sizes seen in the first half second after the
// label appears, and those within half a second of the pane gaining focus,
// are recorded silently. Its timers run on the main queue it is made with;
// they end with it. Main thread.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "base/Geometry.h"
#include "base/MainQueue.h"
#include "base/Published.h"
#include "bridge/ConfigTypes.h"

namespace vorlix {

class ResizeLabelModel {
 public:
  using Instant = std::chrono::steady_clock::time_point;

  // Appears at once: ready half a second from now.
  explicit ResizeLabelModel(MainQueue& queue = MainQueue::shared());
  ~ResizeLabelModel();
  ResizeLabelModel(const ResizeLabelModel&) = delete;
  ResizeLabelModel& operator=(const ResizeLabelModel&) = delete;

  void setOverlay(ConfigTypes::ResizeOverlay overlay);
  // Held to 0 and the longest a timer waits.
  void setDuration(std::chrono::milliseconds duration);
  // When the pane last gained focus.
  void setFocusInstant(std::optional<Instant> instant);
  // The size of the pane in points: each change restarts the wait after
  // which the size counts as seen.
  void setGeometrySize(Size size);

  // Whether the label shows, evaluated at each change of the above.
  Published<bool> shown{false};

  // "80 ⨯ 24".
  static std::string text(std::uint16_t columns, std::uint16_t rows);
  static constexpr std::chrono::milliseconds longestDuration{0x7fffffff};

 private:
  void evaluate();
  void restartWait();
  void record();

  MainQueue& queue_;
  ConfigTypes::ResizeOverlay overlay_ = ConfigTypes::ResizeOverlay::after_first;
  std::chrono::milliseconds duration_{1000};
  std::optional<Instant> focus_instant_;
  std::optional<Size> geometry_size_;
  std::optional<Size> last_size_;
  bool ready_ = false;
  TimerId ready_timer_;
  TimerId wait_timer_;
  // The focus grace records the size on a later turn, once.
  bool grace_record_pending_ = false;
  // Guards the posted record against a model gone by then.
  std::shared_ptr<ResizeLabelModel*> alive_;
};

}  // namespace vorlix
