#pragma once

// What a terminal window's root view remembers of its focused pane, and
// when it tells the window's controller: the last pane that had the focus
// (held weakly) and the last working directory a focused pane reported.
// Focus leaving every pane keeps both, so the folder strip and the overlays
// stay on the last pane. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "base/Geometry.h"
#include "terminal/windows/TerminalViewModel.h"

namespace vorlix {

class TerminalViewState {
 public:
  // None: the reports are dropped.
  explicit TerminalViewState(TerminalViewDelegate* delegate) : delegate_(delegate) {}

  // The focused pane's values, as each changes; none once the focus left
  // every pane.
  void focusedSurfaceChanged(const std::shared_ptr<SurfaceViewModel>& surface);
  void surfacePwdChanged(const std::optional<std::string>& pwd);
  void cellSizeChanged(const std::optional<Size>& size);

  // None once the pane went.
  std::shared_ptr<SurfaceViewModel> lastFocusedSurface() const { return last_focused_.lock(); }
  const std::optional<std::string>& lastPwd() const { return last_pwd_; }
  // The pane the folder strip acts on: the last focused one while it lives,
  // else the tree's first, else none.
  std::shared_ptr<SurfaceViewModel> attachTarget(const SurfaceTree& tree) const;

  // The file URL of a working directory; none for none or empty text.
  static std::optional<std::string> pwdURL(const std::optional<std::string>& pwd);

  // True the first time it is asked for `model` in the process: only the
  // first appearance of a window's panes takes the keyboard focus, not a
  // tab shown again.
  static bool takesInitialFocus(const TerminalViewModel& model);

 private:
  TerminalViewDelegate* delegate_;
  std::weak_ptr<SurfaceViewModel> last_focused_;
  std::optional<std::string> last_pwd_;
  // The focused pane's values as last seen, to report only changes.
  std::optional<std::string> pwd_url_;
  std::optional<Size> cell_size_;
};

}  // namespace vorlix
