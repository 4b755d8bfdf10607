#pragma once

// A pane's viewport as the test control's "text" command gives it: one line
// per row with its trailing blanks removed, trailing empty rows removed, rows
// joined by "\n".

#include <span>
#include <string>

namespace vorlix::ui {

std::string viewportText(std::span<const std::string> rows);

}  // namespace vorlix::ui
