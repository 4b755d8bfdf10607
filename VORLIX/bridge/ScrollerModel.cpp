/*
 * Clamps each report before subtracting, so the unsigned rows cannot wrap below 0, and lets
 * reports and drags share one remembered row.
 */
#include "bridge/ScrollerModel.h"

#include <algorithm>

namespace vorlix {

void ScrollerModel::report(const Action::Scrollbar& scrollbar) {
  page_ = std::min(scrollbar.len, scrollbar.total);
  maximum_ = scrollbar.total - page_;
  has_report_ = true;
  // A total of 40 with 30 visible pulls a drag at row 20 to 10, yet last_sent_row_ stays 20.
  if (live_scrolling_) {
    value_ = std::min(value_, maximum_);
    return;
  }
  value_ = std::min(scrollbar.offset, maximum_);
  last_sent_row_ = value_;
}

std::optional<std::string> ScrollerModel::userScrolled(std::uint64_t row) {
  value_ = std::min(row, maximum_);
  if (last_sent_row_ == value_) return std::nullopt;
  last_sent_row_ = value_;
  return "scroll_to_row:" + std::to_string(value_);
}

std::optional<Size> ScrollerModel::sizeToSend(Size content) {
  if (content.width <= 0 || content.height <= 0) return std::nullopt;
  return content;
}

}  // namespace vorlix
