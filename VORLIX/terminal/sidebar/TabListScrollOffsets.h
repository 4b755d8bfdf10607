#pragma once

// Where each frame's tab lists are scrolled: every page of a frame has a
// list of its own, and a page that becomes key scrolls its list to where the
// list of the last key page of the frame was. An entry goes with its frame;
// nothing is written to disk. Main thread.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/TabGroup.h"

namespace vorlix {

class TabListScrollOffsets {
 public:
  static TabListScrollOffsets& shared();

  // A list scrolled to `offset`: kept for its frame only when its page is
  // key and the scroll is not a restore's own.
  void didScroll(const TabGroup* group, double offset, bool pageIsKey, bool restoring);
  std::optional<double> saved(const TabGroup& group) const;
  // The offset a list of `group` should be scrolled to, kept between 0 and
  // its largest offset; none when nothing is saved or the list is within
  // half a point of it already.
  std::optional<double> restoreTarget(const TabGroup* group, double documentHeight, double clipHeight,
                                      double current) const;

 private:
  std::vector<std::pair<std::weak_ptr<const TabGroup>, double>> offsets_;
};

}  // namespace vorlix
