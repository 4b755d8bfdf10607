#pragma once

// What a surface's threads post for it through the app mailbox, for the main
// thread to act on. Strings travel as NUL-terminated fixed buffers or as
// write requests.

#include <array>
#include <cstdint>
#include <type_traits>

#include "base/NamedEnum.h"
#include "terminal/MouseShape.h"
#include "terminal/color/RGB.h"
#include "terminal/osc/Command.h"
#include "termio/Clipboard.h"
#include "termio/WriteRequest.h"

namespace nimbrel::config {
class Config;
}

namespace nimbrel::termio {

#define NIMBREL_SURFACE_MESSAGE_TAGS(X)                                                                      \
  X(set_title) X(report_title) X(set_mouse_shape) X(clipboard_read) X(clipboard_write) X(change_config)     \
  X(close) X(child_exited) X(desktop_notification) X(renderer_health) X(present_surface) X(password_input) \
  X(color_change) X(selection_scroll_tick) X(pwd_change) X(ring_bell) X(progress_report) X(start_command)  \
  X(stop_command) X(scrollbar) X(search_total) X(search_selected)
NIMBREL_NAMED_ENUM(SurfaceMessageTag, std::uint8_t, NIMBREL_SURFACE_MESSAGE_TAGS)

// An optional value a message union can hold: trivial, as std::optional is not.
template <class T>
struct MaybeValue {
  T value;
  bool present;
};

struct SurfaceMessage {
  using Tag = SurfaceMessageTag;

  struct Empty {};
  struct ClipboardWrite {
    WriteRequest data;
    Clipboard kind;
  };
  struct ChildExited {
    std::uint32_t exit_code;
    std::uint64_t runtime_ms;
  };
  struct DesktopNotification {
    std::array<char, 64> title;  // NUL-terminated, at most 63 bytes
    std::array<char, 256> body;  // at most 255 bytes
  };
  enum class RendererHealth : std::uint32_t { healthy, unhealthy };
  struct ColorChange {
    enum class Kind : std::uint8_t { palette, special, dynamic };
    terminal::color::RGB color;
    Kind kind;
    std::uint8_t number;
  };
  // An OSC 9;4 report as the parser gave it.
  struct ProgressReport {
    terminal::osc::ConemuProgressReport::State state;  // remove: no report
    MaybeValue<std::uint8_t> progress;                  // a percentage
  };
  struct Scrollbar {
    std::uint64_t total;
    std::uint64_t offset;
    std::uint64_t len;
  };

  union Payload {
    Empty none;  // report_title, close, present_surface, ring_bell, start_command
    std::array<char, 256> set_title;  // NUL-terminated, at most 255 bytes
    terminal::MouseShape set_mouse_shape;
    Clipboard clipboard_read;
    ClipboardWrite clipboard_write;
    const config::Config* change_config;  // the sender's
    ChildExited child_exited;
    DesktopNotification desktop_notification;
    RendererHealth renderer_health;
    bool password_input;  // true while the pty does not echo
    ColorChange color_change;
    bool selection_scroll_tick;  // true while the io thread's timer runs
    WriteRequest pwd_change;
    ProgressReport progress_report;
    MaybeValue<std::uint8_t> stop_command;  // the exit code, when known
    Scrollbar scrollbar;
    MaybeValue<std::uint64_t> search_total;
    MaybeValue<std::uint64_t> search_selected;
  };

  Payload payload;
  Tag tag;
};

static_assert(std::is_trivially_copyable_v<SurfaceMessage>);
static_assert(sizeof(SurfaceMessage) == 328);

// Frees what the message owns: the alloc-form bytes of `clipboard_write` and
// `pwd_change`.
void dispose(const SurfaceMessage& message) noexcept;

}  // namespace nimbrel::termio
