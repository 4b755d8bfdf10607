/*
 * Forwards a view's drawing, geometry, focus and input to the core's inspector of one pane. The
 * overrides share one path: current() goes from the weak pane pointer to the surface and on to the
 * inspector handle, and an empty result skips the core call. Since the handle is looked up per
 * call, the port can outlive the pane, and it reaches a newly made inspector without being told.
 */
#include "bridge/InspectorPort.h"

#include <optional>
#include <utility>

#include "base/MainThread.h"
#include "bridge/Inspector.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix {
namespace {

class CoreInspectorPort final : public InspectorPort {
 public:
  explicit CoreInspectorPort(std::weak_ptr<SurfaceViewModel> pane) : pane_(std::move(pane)) {}

  void openGlInit() override {
    if (const auto inspector = current()) nimbrel_inspector_opengl_init(inspector->inspector());
  }
  void openGlRender() override {
    if (const auto inspector = current()) nimbrel_inspector_opengl_render(inspector->inspector());
  }
  void setSize(std::uint32_t width, std::uint32_t height) override {
    if (const auto inspector = current()) nimbrel_inspector_set_size(inspector->inspector(), width, height);
  }
  void setContentScale(double x, double y) override {
    if (const auto inspector = current()) nimbrel_inspector_set_content_scale(inspector->inspector(), x, y);
  }
  void setFocus(bool focused) override {
    if (const auto inspector = current()) nimbrel_inspector_set_focus(inspector->inspector(), focused);
  }
  void mouseButton(Input::MouseState state, Input::MouseButton button, Input::Mods mods) override {
    if (const auto inspector = current()) {
      // The core takes the modifiers as a signed integer, so the raw bits are cast, while state
      // and button go through their own conversions.
      nimbrel_inspector_mouse_button(inspector->inspector(), Input::toCore(state), Input::toCore(button),
                                     std::int32_t(mods.rawValue));
    }
  }
  void mousePos(double x, double y) override {
    if (const auto inspector = current()) nimbrel_inspector_mouse_pos(inspector->inspector(), x, y);
  }
  void mouseScroll(double x, double y, nimbrel_input_scroll_mods_t mods) override {
    if (const auto inspector = current()) nimbrel_inspector_mouse_scroll(inspector->inspector(), x, y, mods);
  }
  void key(Input::Action action, Input::Key key, Input::Mods mods) override {
    if (const auto inspector = current()) {
      nimbrel_inspector_key(inspector->inspector(), Input::toCore(action), Input::toCore(key),
                            std::int32_t(mods.rawValue));
    }
  }
  void text(const std::string& text) override {
    // Goes through the wrapper, which makes the C string the core expects.
    if (const auto inspector = current()) inspector->text(text);
  }

 private:
  // The single gate to the core for this class: the thread check here covers the overrides, and a
  // new one should start with it too.
  std::optional<Inspector> current() const {
    assertMainThread("InspectorPort");
    // The lock keeps the pane alive while its surface and inspector are looked up; an expired pane
    // is treated like one without a surface.
    const std::shared_ptr<SurfaceViewModel> pane = pane_.lock();
    nimbrel_surface_t const surface = pane ? pane->surface() : nullptr;
    if (surface == nullptr) return std::nullopt;
    nimbrel_inspector_t const inspector = nimbrel_surface_inspector(surface);
    if (inspector == nullptr) return std::nullopt;
    return Inspector(inspector);
  }

  // Weak, so that a view still holding its port does not keep a closed pane alive.
  std::weak_ptr<SurfaceViewModel> pane_;
};

}  // namespace

// Callers see the interface alone. An expired or empty pointer is accepted and gives a port whose
// calls do nothing.
std::unique_ptr<InspectorPort> coreInspectorPort(std::weak_ptr<SurfaceViewModel> pane) {
  return std::make_unique<CoreInspectorPort>(std::move(pane));
}

}  // namespace vorlix
