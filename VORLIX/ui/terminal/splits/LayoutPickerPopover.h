#pragma once

// The layout picker of a terminal window, in a popup hanging from a point
// of the window's content; a click outside closes it. Main thread.

#include <functional>
#include <memory>

#include "base/Geometry.h"
#include "terminal/windows/TerminalWindowView.h"

class QWidget;

namespace vorlix::ui {

class LayoutPickerView;

// Opens the picker of `controller` under `anchor` of `content`.
std::unique_ptr<WindowPopover> showLayoutPickerPopup(QWidget& content, std::weak_ptr<TerminalController> controller,
                                                     std::function<void()> dismiss, Point anchor);
// The picker on screen, or null.
LayoutPickerView* openLayoutPicker();

}  // namespace vorlix::ui
