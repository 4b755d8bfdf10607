/*
 * Keeps one scroll offset per frame, written by didScroll and read back through restoreTarget,
 * which fits it to the asking list's size. Frames are held weakly, so an entry never keeps its
 * frame alive.
 */
#include "terminal/sidebar/TabListScrollOffsets.h"

#include <algorithm>
#include <cmath>

namespace vorlix {

namespace {

constexpr double restoreTolerance = 0.5;

}  // namespace

TabListScrollOffsets& TabListScrollOffsets::shared() {
  static TabListScrollOffsets offsets;
  return offsets;
}

void TabListScrollOffsets::didScroll(const TabGroup* group, double offset, bool pageIsKey, bool restoring) {
  if (restoring || !pageIsKey || group == nullptr) return;
  // Entries of destroyed frames are dropped on the next kept scroll, before the search.
  std::erase_if(offsets_, [](const auto& entry) { return entry.first.expired(); });
  for (auto& [frame, kept] : offsets_) {
    if (frame.lock().get() == group) {
      kept = offset;
      return;
    }
  }
  offsets_.emplace_back(group->weak(), offset);
}

std::optional<double> TabListScrollOffsets::saved(const TabGroup& group) const {
  for (const auto& [frame, offset] : offsets_) {
    if (frame.lock().get() == &group) return offset;
  }
  return std::nullopt;
}

std::optional<double> TabListScrollOffsets::restoreTarget(const TabGroup* group, double documentHeight,
                                                          double clipHeight, double current) const {
  const std::optional<double> offset = group != nullptr ? saved(*group) : std::nullopt;
  if (!offset) return std::nullopt;
  const double largest = std::max(0.0, documentHeight - clipHeight);
  // With 300 saved, a 600 high document and a 400 high clip, the largest offset is 200, so the
  // target is 200.
  const double target = std::min(largest, std::max(0.0, *offset));
  if (std::abs(current - target) <= restoreTolerance) return std::nullopt;
  return target;
}

}  // namespace vorlix
