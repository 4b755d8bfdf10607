#pragma once

// What a view of a pane's terminal inspector tells the core's inspector:
// its drawing, size, scale, focus and input. The core's port keeps no
// inspector: each call fetches the pane's afresh and does nothing when the
// pane, its surface or the inspector is gone. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "bridge/Input.h"
#include "bridge/InputKeys.h"

namespace vorlix {

class SurfaceViewModel;

class InspectorPort {
 public:
  virtual ~InspectorPort() = default;

  // With the view's OpenGL context current: sets the drawing up on it, or
  // draws one frame into the bound framebuffer.
  virtual void openGlInit() = 0;
  virtual void openGlRender() = 0;
  virtual void setSize(std::uint32_t width, std::uint32_t height) = 0;
  virtual void setContentScale(double x, double y) = 0;
  virtual void setFocus(bool focused) = 0;
  virtual void mouseButton(Input::MouseState state, Input::MouseButton button, Input::Mods mods) = 0;
  // In points from the view's top left.
  virtual void mousePos(double x, double y) = 0;
  virtual void mouseScroll(double x, double y, nimbrel_input_scroll_mods_t mods) = 0;
  virtual void key(Input::Action action, Input::Key key, Input::Mods mods) = 0;
  virtual void text(const std::string& text) = 0;
};

std::unique_ptr<InspectorPort> coreInspectorPort(std::weak_ptr<SurfaceViewModel> pane);

}  // namespace vorlix
