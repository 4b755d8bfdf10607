#pragma once

// The small floating panel that says a spoken command is being recorded,
// opened when the wake phrase is heard. It sits near the top right corner,
// above other windows, and never takes the keyboard; it closes by itself
// once the recording is over or voice input turns out unavailable, and
// tells its owner exactly once that it has gone, however it closed. Main
// thread.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

#include "agent/voice/AgentVoiceController.h"
#include "agent/voice/WakeWindowCloseTracker.h"
#include "base/Connection.h"

namespace vorlix::ui {

class WakeWindow {
 public:
  using VoiceState = AgentVoiceController::InputState;

  static constexpr int width = 320;
  static constexpr int height = 80;
  static constexpr int margin = 20;
  static constexpr const char* listeningText = "Listening\u2026 (say a command, e.g. \"run the tests\")";

  // The panel's top-left corner in `available`, the screen's space for
  // windows: `margin` from its right and top edges.
  static QPoint placement(const QRect& available);

  // Opens the panel on the primary screen, without taking the focus, and
  // follows `voice`, whose current state comes first. `onDismiss` may
  // destroy the wake window.
  explicit WakeWindow(std::function<void()> onDismiss,
                      Published<VoiceState>& voice = AgentVoiceController::shared().state);
  ~WakeWindow();
  WakeWindow(const WakeWindow&) = delete;
  WakeWindow& operator=(const WakeWindow&) = delete;

  void handleVoiceState(const VoiceState& state);
  void close();
  // The panel, hidden once it has closed.
  QWidget* window() const { return window_; }

 private:
  void dismissOnce();

  // Ours alone: deleted only with the wake window.
  QWidget* window_ = nullptr;
  std::function<void()> on_dismiss_;
  Connection cancellable_;
  WakeWindowCloseTracker close_tracker_;
  bool dismissed_ = false;
  // Gone with the wake window, which the owner may drop while it closes.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorlix::ui
