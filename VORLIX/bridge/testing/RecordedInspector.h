#pragma once

// An inspector port that keeps each call as one line ("key press shiftLeft
// 1", "pos 10 10", "scroll 0 5 7", "text a", "focus 1", "size 800 600",
// "scale 2 2", "button press left 0", "init", "render"), then passes it on
// to the port it wraps, when it wraps one.

#include <memory>
#include <string>
#include <vector>

#include "bridge/InspectorPort.h"

namespace vorlix::testing {

class RecordedInspector final : public InspectorPort {
 public:
  explicit RecordedInspector(std::vector<std::string>& sent, std::unique_ptr<InspectorPort> inner = nullptr)
      : sent_(sent), inner_(std::move(inner)) {}

  void openGlInit() override;
  void openGlRender() override;
  void setSize(std::uint32_t width, std::uint32_t height) override;
  void setContentScale(double x, double y) override;
  void setFocus(bool focused) override;
  void mouseButton(Input::MouseState state, Input::MouseButton button, Input::Mods mods) override;
  void mousePos(double x, double y) override;
  void mouseScroll(double x, double y, nimbrel_input_scroll_mods_t mods) override;
  void key(Input::Action action, Input::Key key, Input::Mods mods) override;
  void text(const std::string& text) override;

 private:
  std::vector<std::string>& sent_;
  std::unique_ptr<InspectorPort> inner_;
};

}  // namespace vorlix::testing
