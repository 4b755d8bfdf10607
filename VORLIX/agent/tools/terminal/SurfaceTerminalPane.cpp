/*
 * Adapts a surface view to the pane interface that tools use. Calls that need the view lock the
 * weak reference anew, so they see its present state and give an empty result or do nothing once
 * it is gone. Typing and sending share one check that turns away read-only panes, while the
 * reading methods skip it, so a read-only pane can still be read.
 */
#include "agent/tools/terminal/SurfaceTerminalPane.h"

#include "bridge/InputKeys.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix {
namespace {

// The pane's core surface while it takes input.
Surface* inputSurface(const std::shared_ptr<SurfaceViewModel>& surface) {
  // The view is tested first because it may have expired. A null result also covers a view whose
  // core surface is gone, so callers need one test for all three cases.
  if (!surface || surface->readonly.get()) return nullptr;
  return surface->surfaceModel.get();
}

Input::KeyEvent enterKey(Input::Action action) {
  return {.action = action, .keycode = keyCode(Input::Key::enter).value_or(0)};
}

// Frees the core's text on every path out.
struct CoreText {
  // The text is freed with the same surface it was read from, so both are kept together.
  nimbrel_surface_t surface;
  nimbrel_text_s text{};
  ~CoreText() { nimbrel_surface_free_text(surface, &text); }
};

}  // namespace

// The id is copied so that it can still be asked for after the view is gone. `surface` must not be
// null here, as it is dereferenced; `of` makes that check.
SurfaceTerminalPane::SurfaceTerminalPane(const std::shared_ptr<SurfaceViewModel>& surface)
    : id_(surface->id), surface_(surface) {}

std::shared_ptr<TerminalPane> SurfaceTerminalPane::of(const std::shared_ptr<SurfaceViewModel>& surface) {
  return surface ? std::make_shared<SurfaceTerminalPane>(surface) : nullptr;
}

std::optional<std::string> SurfaceTerminalPane::pwd() const {
  const std::shared_ptr<SurfaceViewModel> surface = surface_.lock();
  return surface ? surface->pwd.get() : std::nullopt;
}

std::string SurfaceTerminalPane::title() const {
  const std::shared_ptr<SurfaceViewModel> surface = surface_.lock();
  return surface ? surface->titleState.title.get() : std::string();
}

bool SurfaceTerminalPane::isReadOnly() const {
  const std::shared_ptr<SurfaceViewModel> surface = surface_.lock();
  return surface && surface->readonly.get();
}

bool SurfaceTerminalPane::acceptsInput() const { return inputSurface(surface_.lock()) != nullptr; }

std::optional<std::string> SurfaceTerminalPane::visibleContents() const {
  const std::shared_ptr<SurfaceViewModel> surface = surface_.lock();
  // Without a cache the answer is none, which callers can tell apart from a screen that is blank.
  if (!surface || !surface->cachedVisibleContents) return std::nullopt;
  return surface->cachedVisibleContents->get();
}

std::optional<std::string> SurfaceTerminalPane::screenContents() const {
  const std::shared_ptr<SurfaceViewModel> surface = surface_.lock();
  if (!surface || !surface->cachedScreenContents) return std::nullopt;
  return surface->cachedScreenContents->get();
}

void SurfaceTerminalPane::typeText(const std::string& text) {
  if (Surface* const surface = inputSurface(surface_.lock()); surface != nullptr && !text.empty()) {
    surface->sendText(text);
  }
}

void SurfaceTerminalPane::send(const std::string& text, bool pressEnter) {
  Surface* const surface = inputSurface(surface_.lock());
  if (surface == nullptr) return;
  // Empty text is skipped but Enter still goes out: `send("", true)` gives just a press and a
  // release, in that order.
  if (!text.empty()) surface->sendText(text);
  if (!pressEnter) return;
  surface->sendKeyEvent(enterKey(Input::Action::press));
  surface->sendKeyEvent(enterKey(Input::Action::release));
}

std::optional<TerminalScreenVT> SurfaceTerminalPane::readScreenVT(bool includeScrollback) {
  const std::shared_ptr<SurfaceViewModel> view = surface_.lock();
  // Asks for the core surface directly instead of using the input check, so being read-only
  // doesn't prevent a read.
  if (!view || !view->surfaceModel) return std::nullopt;
  CoreText read{.surface = view->surfaceModel->surface()};
  nimbrel_screen_info_s info{};
  if (!nimbrel_surface_read_screen_vt(read.surface, includeScrollback, &read.text, &info)) return std::nullopt;
  // The string is copied by length, so it needs no terminator. The result is built before `read`
  // is destroyed, and must not keep a pointer into the core's text.
  return TerminalScreenVT{
      .vt = read.text.text != nullptr ? std::string(read.text.text, read.text.text_len) : std::string(),
      .cols = info.cols,
      .rows = info.rows,
      .lines = static_cast<int>(info.lines),
      .cursorX = static_cast<int>(info.cursor_x),
      .cursorY = static_cast<int>(info.cursor_y),
      .cursorVisible = info.cursor_visible,
  };
}

}  // namespace vorlix
