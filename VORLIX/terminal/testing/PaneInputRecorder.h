#pragma once

// What a pane of the test desktop is sent: each text and key event that
// reaches its core surface, in order.

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/Connection.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix::testing {

class PaneInputRecorder {
 public:
  using Sent = std::variant<std::string, Input::KeyEvent>;

  // Nothing is recorded for a pane without a core surface.
  explicit PaneInputRecorder(const SurfaceViewModel& pane) {
    if (!pane.surfaceModel) return;
    text_ = pane.surfaceModel->textSent.connect([this](std::string_view text) { sent_.emplace_back(std::string(text)); });
    keys_ = pane.surfaceModel->keyEventSent.connect([this](const Input::KeyEvent& event) { sent_.emplace_back(event); });
  }
  PaneInputRecorder(const PaneInputRecorder&) = delete;
  PaneInputRecorder& operator=(const PaneInputRecorder&) = delete;

  const std::vector<Sent>& sent() const { return sent_; }
  // What was sent since the last take.
  std::vector<Sent> take() { return std::exchange(sent_, {}); }

 private:
  std::vector<Sent> sent_;
  Connection text_;
  Connection keys_;
};

}  // namespace vorlix::testing
