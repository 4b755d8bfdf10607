/*
 * Filters what the focused pane reports before it reaches the controller: a null focus is dropped,
 * and folder and cell size pass only when they differ from the last value seen. The remembered
 * value is updated before the delegate is called, so a callback that reads this state finds the
 * new one.
 */
#include "terminal/windows/TerminalViewState.h"

#include <cstdint>
#include <set>

#include "bridge/OpenURL.h"

namespace vorlix {

void TerminalViewState::focusedSurfaceChanged(const std::shared_ptr<SurfaceViewModel>& surface) {
  if (surface == nullptr) return;
  last_focused_ = surface;
  if (delegate_ != nullptr) delegate_->focusedSurfaceDidChange(surface);
}

void TerminalViewState::surfacePwdChanged(const std::optional<std::string>& pwd) {
  // None and empty text leave last_pwd_ alone, while pwd_url_ below does follow them to none.
  if (pwd && !pwd->empty()) last_pwd_ = pwd;
  std::optional<std::string> url = pwdURL(pwd);
  if (url == pwd_url_) return;
  pwd_url_ = std::move(url);
  if (delegate_ != nullptr) delegate_->pwdDidChange(pwd_url_);
}

void TerminalViewState::cellSizeChanged(const std::optional<Size>& size) {
  if (size == cell_size_) return;
  // A gone size is stored though not reported, so 8x16, none, 8x16 reports 8x16 twice.
  cell_size_ = size;
  if (size && delegate_ != nullptr) delegate_->cellSizeDidChange(*size);
}

std::shared_ptr<SurfaceViewModel> TerminalViewState::attachTarget(const SurfaceTree& tree) const {
  if (std::shared_ptr<SurfaceViewModel> last = lastFocusedSurface()) return last;
  return tree.surfaceAt(0);
}

std::optional<std::string> TerminalViewState::pwdURL(const std::optional<std::string>& pwd) {
  if (!pwd || pwd->empty()) return std::nullopt;
  return fileURL(*pwd);
}

bool TerminalViewState::takesInitialFocus(const TerminalViewModel& model) {
  static std::set<std::uint64_t> initially_focused_models;
  return initially_focused_models.insert(model.identity).second;
}

}  // namespace vorlix
