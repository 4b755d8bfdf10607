#pragma once

// The pane's scroller without its widget: it mirrors the core's scrollbar
// reports as a range of top rows and turns the user's dragging into the
// rows the core is asked to show. The last row exchanged either way is
// kept, so that a row the core just reported is never sent back and a drag
// that stays on one row sends nothing. Main thread.

#include <cstdint>
#include <optional>
#include <string>

#include "base/Geometry.h"
#include "bridge/BridgeTypes.h"

namespace vorlix {

class ScrollerModel {
 public:
  // A report of the core's. One whose visible rows run past the total is
  // held to the range: at most `total` rows visible, the top row at most
  // `total − len`. During a live drag only the range follows it.
  void report(const Action::Scrollbar& scrollbar);
  // The user starts or ends dragging (or scrolling) the scroller itself.
  void setLiveScrolling(bool live) { live_scrolling_ = live; }
  bool liveScrolling() const { return live_scrolling_; }
  // The user moved the scroller to top row `row`: the binding action that
  // shows it, none when it is the row last exchanged.
  std::optional<std::string> userScrolled(std::uint64_t row);

  // What the scroller shows, in rows: its value runs from 0 to `maximum`.
  std::uint64_t maximum() const { return maximum_; }
  std::uint64_t page() const { return page_; }
  std::uint64_t value() const { return value_; }
  bool hasReport() const { return has_report_; }
  std::optional<std::uint64_t> lastSentRow() const { return last_sent_row_; }

  // The size a layout hands on to the surface: none unless both sides are
  // above 0.
  static std::optional<Size> sizeToSend(Size content);

 private:
  std::uint64_t maximum_ = 0;
  std::uint64_t page_ = 0;
  std::uint64_t value_ = 0;
  bool has_report_ = false;
  bool live_scrolling_ = false;
  std::optional<std::uint64_t> last_sent_row_;
};

}  // namespace vorlix
