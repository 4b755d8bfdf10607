// The pane's pointer: buttons, positions, the wheel, and the pointer's
// shape and visibility as the core asks for them.

#include <array>
#include <utility>

#include "base/MainThread.h"
#include "bridge/PointerInput.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix {

namespace {

// The handle is kept as it came and is not released here, so whoever owns the surface must keep it
// valid for as long as this object is called.
class CorePointerInput final : public PointerInput {
 public:
  explicit CorePointerInput(nimbrel_surface_t surface) : surface_(surface) {}

  bool button(Input::MouseState state, Input::MouseButton button, Input::Mods mods) override {
    return nimbrel_surface_mouse_button(surface_, Input::toCore(state), Input::toCore(button),
                                        std::int32_t(mods.rawValue));
  }
  void position(double x, double y, Input::Mods mods) override {
    nimbrel_surface_mouse_pos(surface_, x, y, std::int32_t(mods.rawValue));
  }
  void scroll(double dx, double dy, std::int32_t mods) override { nimbrel_surface_mouse_scroll(surface_, dx, dy, mods); }
  void pressure(std::int32_t stage, double pressure) override { nimbrel_surface_mouse_pressure(surface_, stage, pressure); }

 private:
  nimbrel_surface_t surface_;
};

// The core's shape numbers that have a style; the others leave it be.
constexpr std::array<std::pair<std::int32_t, CursorStyle>, 15> stylesOfShapes = {{
    {NIMBREL_MOUSE_SHAPE_DEFAULT, CursorStyle::defaultStyle},
    {NIMBREL_MOUSE_SHAPE_CONTEXT_MENU, CursorStyle::contextMenu},
    {NIMBREL_MOUSE_SHAPE_POINTER, CursorStyle::link},
    {NIMBREL_MOUSE_SHAPE_CROSSHAIR, CursorStyle::crosshair},
    {NIMBREL_MOUSE_SHAPE_TEXT, CursorStyle::horizontalText},
    {NIMBREL_MOUSE_SHAPE_VERTICAL_TEXT, CursorStyle::verticalText},
    {NIMBREL_MOUSE_SHAPE_NOT_ALLOWED, CursorStyle::operationNotAllowed},
    {NIMBREL_MOUSE_SHAPE_GRAB, CursorStyle::grabIdle},
    {NIMBREL_MOUSE_SHAPE_GRABBING, CursorStyle::grabActive},
    {NIMBREL_MOUSE_SHAPE_N_RESIZE, CursorStyle::resizeUp},
    {NIMBREL_MOUSE_SHAPE_E_RESIZE, CursorStyle::resizeRight},
    {NIMBREL_MOUSE_SHAPE_S_RESIZE, CursorStyle::resizeDown},
    {NIMBREL_MOUSE_SHAPE_W_RESIZE, CursorStyle::resizeLeft},
    {NIMBREL_MOUSE_SHAPE_EW_RESIZE, CursorStyle::resizeLeftRight},
    {NIMBREL_MOUSE_SHAPE_NS_RESIZE, CursorStyle::resizeUpDown},
}};

}  // namespace

std::unique_ptr<PointerInput> PointerInput::of(nimbrel_surface_t surface) {
  return std::make_unique<CorePointerInput>(surface);
}

// Made on first use and then kept. The surface is checked before the kept object, so a pane whose
// surface has gone answers null even with an input still in place; callers must test for null.
PointerInput* SurfaceViewModel::pointer() {
  if (!surfaceModel) return nullptr;
  if (!pointerInput) pointerInput = PointerInput::of(surface());
  return pointerInput.get();
}

// Decides what a left press means before the press itself goes to mouseButton, which the caller
// skips on focusOnly. The flag set here is read by mouseButton at the next left release.
SurfaceViewModel::FocusingClick SurfaceViewModel::leftMouseDownFocus(const WindowContext& context, bool firstResponder,
                                                                     bool windowActive) {
  assertMainThread("SurfaceViewModel::leftMouseDownFocus");
  // Returns before the flag is touched, so a release still owed to an earlier focusing click stays
  // swallowed while the palette shows.
  if (context.commandPaletteIsShowing()) return FocusingClick::notFocusing;
  // A flag left by a click whose release never came would otherwise swallow the release of this
  // press.
  suppressNextLeftMouseUp = false;
  if (firstResponder) return FocusingClick::notFocusing;
  // This click goes on to the core, so the flag stays false and its release follows.
  if (!windowActive) return FocusingClick::focusAndAct;
  // The click only focuses: neither it nor its release reach the core.
  suppressNextLeftMouseUp = true;
  return FocusingClick::focusOnly;
}

// An already focused pane answers false, so moving within it asks for no focus again.
bool SurfaceViewModel::focusFollowsMouse(const WindowContext& context, bool windowActive) const {
  return windowActive && !focused && !context.commandPaletteIsShowing() && context.focusFollowsMouse();
}

// Returns whether the event was consumed: the core's answer, true for a swallowed release, false
// when there is no surface.
bool SurfaceViewModel::mouseButton(Input::MouseState state, Input::MouseButton button, Input::Mods mods) {
  assertMainThread("SurfaceViewModel::mouseButton");
  const bool leftRelease = button == Input::MouseButton::left && state == Input::MouseState::release;
  if (leftRelease) {
    // Reads and clears the flag in one step, so one release is swallowed and the next goes
    // through. No pressure is sent either, as the core never saw the press.
    if (std::exchange(suppressNextLeftMouseUp, false)) return true;
    prevPressureStage = 0;
  }
  PointerInput* const input = pointer();
  if (input == nullptr) return false;
  const bool consumed = input->button(state, button, mods);
  // Sent after the release, so the core sees the button go up first and then the pressure fall to
  // none.
  if (leftRelease) input->pressure(NIMBREL_MOUSE_PRESSURE_NONE, 0);
  return consumed;
}

void SurfaceViewModel::mouseEntered(Point location, Input::Mods mods) {
  assertMainThread("SurfaceViewModel::mouseEntered");
  mouseTracker.mouseOverSurface.set(true);
  mouseMoved(location, mods);
}

// The tracker is told before the buttons are looked at, so it reports the pointer as outside even
// while a drag goes on for the core.
void SurfaceViewModel::mouseExited(bool buttonsHeld, Input::Mods mods) {
  assertMainThread("SurfaceViewModel::mouseExited");
  mouseTracker.mouseOverSurface.set(false);
  mouseTracker.updateLocation(std::nullopt);
  // A drag leaving the pane goes on: the core keeps following it.
  if (buttonsHeld) return;
  // A position outside the pane is how the core learns that the pointer has left.
  if (PointerInput* const input = pointer()) input->position(-1, -1, mods);
}

void SurfaceViewModel::mouseMoved(Point location, Input::Mods mods) {
  assertMainThread("SurfaceViewModel::mouseMoved");
  // The tracker needs no surface and is updated even when the core cannot be told.
  mouseTracker.updateLocation(location);
  if (PointerInput* const input = pointer()) input->position(location.x, location.y, mods);
}

void SurfaceViewModel::scrollWheel(double dx, double dy, bool precise, Input::Momentum momentum) {
  assertMainThread("SurfaceViewModel::scrollWheel");
  PointerInput* const input = pointer();
  if (input == nullptr) return;
  // Precise deltas are doubled: (1.5, -3) goes out as (3, -6), while a notch of 1 stays 1.
  const double factor = precise ? 2 : 1;
  // The precise flag is the lowest bit and the momentum lies above it: a precise scroll gives 1
  // without momentum and 7 with Momentum::changed.
  input->scroll(dx * factor, dy * factor, Input::scrollMods(precise, momentum));
}

void SurfaceViewModel::setCursorShape(std::int32_t shape) {
  assertMainThread("SurfaceViewModel::setCursorShape");
  // A shape not in the table runs off the end of the loop without a set, so the last style stays
  // in force.
  for (const auto& [number, style] : stylesOfShapes) {
    if (number == shape) return pointerStyleState.pointerStyle.set(style);
  }
}

void SurfaceViewModel::setCursorVisibility(bool visible) {
  assertMainThread("SurfaceViewModel::setCursorVisibility");
  cursorVisibilityState.cursorVisible.set(visible);
}

}  // namespace vorlix
