/*
 * Writes each callback as one line of text in `calls`. The two callbacks that carry a pane also
 * push it onto `surfaces`, even when it is null, so the nth pane belongs to the nth "focused" or
 * "action" line and not to the nth line overall.
 */
#include "terminal/testing/RecordedTerminalViewDelegate.h"

#include <fmt/format.h>

#include <utility>
#include <variant>

#include "base/Overloaded.h"
#include "terminal/splits/TerminalSplitOperation.h"

namespace vorlix::testing {

void RecordedTerminalViewDelegate::focusedSurfaceDidChange(std::shared_ptr<SurfaceViewModel> surface) {
  calls.emplace_back("focused");
  surfaces.push_back(std::move(surface));
}

void RecordedTerminalViewDelegate::pwdDidChange(std::optional<std::string> url) {
  calls.push_back("pwd " + url.value_or("none"));
}

void RecordedTerminalViewDelegate::cellSizeDidChange(Size size) {
  calls.push_back(fmt::format("cell {}x{}", size.width, size.height));
}

void RecordedTerminalViewDelegate::performBindingAction(std::string action, std::shared_ptr<SurfaceViewModel> surface) {
  calls.push_back("action " + action);
  surfaces.push_back(std::move(surface));
}

void RecordedTerminalViewDelegate::performSplitOperation(const TerminalSplitOperation& operation) {
  // An alternative of the variant that neither lambda accepts does not compile, so a new kind of
  // operation needs a line here. A ratio of 0.5 is written "resize 0.500".
  calls.push_back(std::visit(
      Overloaded{
          [](const TerminalSplitOperation::Resize& resize) { return fmt::format("resize {:.3f}", resize.ratio); },
          [](const TerminalSplitOperation::Drop& drop) { return fmt::format("drop {}", rawValue(drop.zone)); },
      },
      operation.value));
}

}  // namespace vorlix::testing
