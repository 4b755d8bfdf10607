#pragma once

// What the reader thread learns of the terminal, and what it reads of the
// interface, shared with the interface's thread without a lock.

#include <atomic>
#include <cstdint>

#include "tui/Event.h"

namespace nimbrel::tui {

// How text is measured: by grapheme clusters as terminals with mode 2027
// do, by code points, or by the pieces between zero-width joiners.
enum class WidthMethod : std::uint8_t { unicode, wcwidth, no_zwj };

// What the terminal supports, all unknown at first.
struct Caps {
  std::atomic<bool> kitty_keyboard{false};
  std::atomic<bool> kitty_graphics{false};
  std::atomic<bool> rgb{false};
  std::atomic<WidthMethod> width_method{WidthMethod::wcwidth};
  std::atomic<bool> sgr_pixels{false};
  std::atomic<bool> color_scheme_updates{false};
  std::atomic<bool> explicit_width{false};
  std::atomic<bool> scaled_text{false};
  std::atomic<bool> multi_cursor{false};
};

// A window size read and written whole.
class SharedWinsize {
 public:
  void store(Winsize size) noexcept {
    packed_.store(std::uint64_t(size.rows) | std::uint64_t(size.cols) << 16 | std::uint64_t(size.x_pixel) << 32 |
                  std::uint64_t(size.y_pixel) << 48);
  }
  Winsize load() const noexcept {
    const std::uint64_t packed = packed_.load();
    return {std::uint16_t(packed), std::uint16_t(packed >> 16), std::uint16_t(packed >> 32),
            std::uint16_t(packed >> 48)};
  }

 private:
  std::atomic<std::uint64_t> packed_{0};
};

struct InputState {
  Caps caps;
  // The terminal reports size changes in band.
  std::atomic<bool> in_band_resize{false};
  // False while the interface waits for the answers to its queries; the
  // answer to the device attributes query, which comes last, sets it.
  std::atomic<bool> queries_done{true};
  // The word the querying thread waits on; the reader makes it nonzero and
  // wakes every waiter when the device attributes answer arrives.
  std::atomic<std::uint32_t> query_futex{0};
  // Mouse reports come in pixels.
  std::atomic<bool> pixel_mouse{false};
  // The size the interface draws for.
  SharedWinsize window_size;
};

}  // namespace nimbrel::tui
