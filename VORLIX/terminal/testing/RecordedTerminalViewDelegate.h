#pragma once

// A window controller as a root view's tests see it: it writes down each
// report it gets, in order, as a line naming the report and its value.

#include <memory>
#include <string>
#include <vector>

#include "terminal/windows/TerminalViewModel.h"

namespace vorlix::testing {

class RecordedTerminalViewDelegate final : public TerminalViewDelegate {
 public:
  void focusedSurfaceDidChange(std::shared_ptr<SurfaceViewModel> surface) override;
  void pwdDidChange(std::optional<std::string> url) override;
  void cellSizeDidChange(Size size) override;
  void performBindingAction(std::string action, std::shared_ptr<SurfaceViewModel> surface) override;
  void performSplitOperation(const TerminalSplitOperation& operation) override;

  // "focused", "pwd URL", "pwd none", "cell WxH", "action ACTION",
  // "resize RATIO", "drop ZONE".
  std::vector<std::string> calls;
  // The panes of the "focused" and "action" lines, in order.
  std::vector<std::shared_ptr<SurfaceViewModel>> surfaces;
};

}  // namespace vorlix::testing
