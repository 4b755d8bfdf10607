/*
 * Collects text byte by byte in the sink chosen by useFixed or useGrowable, until release returns
 * to no sink. append and terminate both go through reserveOneMore first, so the write that follows
 * it has room.
 */
#include "terminal/osc/Capture.h"

#include "platform/log/Log.h"

namespace nimbrel::terminal::osc {

void Capture::useFixed() {
  sink_ = Sink::fixed;
  fixed_length_ = 0;
}

void Capture::useGrowable(Allocator* alloc, std::string_view osc_name) {
  // The first block is reserved here, so a failure can still fall back before any text is
  // captured.
  if (alloc == nullptr || !growable_.reserve(*alloc, growable_initial_bytes, growable_initial_bytes)) {
    useFixed();
    return;
  }
  sink_ = Sink::growable;
  alloc_ = alloc;
  osc_name_ = osc_name;
}

bool Capture::reserveOneMore() {
  switch (sink_) {
    case Sink::none:
      return false;
    case Sink::fixed:
      // terminate needs a free byte too: 2047 bytes of text can be terminated, 2048 cannot.
      return fixed_length_ < fixed_bytes;
    case Sink::growable:
      if (growable_.size() == max_growable_bytes) {
        log(Level::warning, "osc", "OSC {} is longer than the capture limit of {} bytes, ignoring it",
            osc_name_, max_growable_bytes);
        return false;
      }
      return growable_.reserve(*alloc_, growable_.size() + 1, max_growable_bytes).has_value();
  }
  return false;
}

bool Capture::append(char byte) {
  if (!reserveOneMore()) return false;
  if (sink_ == Sink::fixed) {
    fixed_[fixed_length_++] = byte;
    return true;
  }
  return growable_.append(*alloc_, byte).has_value();
}

bool Capture::terminate() {
  if (!reserveOneMore()) return false;
  // The size stays unchanged, so text() leaves the zero out and a later append overwrites it.
  text().data()[text().size()] = 0;
  return true;
}

std::span<char> Capture::text() {
  switch (sink_) {
    case Sink::none:
      return {};
    case Sink::fixed:
      return std::span(fixed_.data(), fixed_length_);
    case Sink::growable:
      return growable_.items();
  }
  return {};
}

void Capture::release() {
  // Must come before alloc_ is cleared, as the block goes back to the allocator it came from.
  if (alloc_ != nullptr) growable_.release(*alloc_);
  sink_ = Sink::none;
  fixed_length_ = 0;
  alloc_ = nullptr;
  osc_name_ = {};
}

}  // namespace nimbrel::terminal::osc
