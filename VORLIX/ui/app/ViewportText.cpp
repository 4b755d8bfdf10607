#include "ui/app/ViewportText.h"

namespace vorlix::ui {

std::string viewportText(std::span<const std::string> rows) {
  std::string text;
  std::size_t kept = 0;  // the length of `text` up to its last non-empty row
  bool first = true;
  for (const std::string& row : rows) {
    if (!first) text += '\n';
    first = false;
    const std::size_t end = row.find_last_not_of(' ');
    if (end == std::string::npos) continue;
    text.append(row, 0, end + 1);
    kept = text.size();
  }
  text.resize(kept);
  return text;
}

}  // namespace vorlix::ui
