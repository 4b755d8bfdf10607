#pragma once

// Requests that widget handlers leave for the application, carried out in
// order when the handlers have run.

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "tui/Event.h"
#include "tui/Widget.h"

namespace nimbrel::tui {

// A widget's tick at a deadline, in milliseconds of monotonicMilliseconds().
struct Timer {
  std::int64_t deadline = 0;
  Widget widget;
};
static_assert(sizeof(Timer) == 40);

// The mouse pointer's shape.
enum class MouseShape : std::uint8_t {
  default_,
  text,
  pointer,
  help,
  progress,
  wait,
  ew_resize,
  ns_resize,
  cell,
};

struct FocusRequest {
  Widget widget;
};

struct CopyToClipboard {
  std::string_view text;
};

struct SetTitle {
  std::string_view title;
};

struct Redraw {};

// A desktop notification, with or without a title.
struct Notify {
  std::optional<std::string_view> title;
  std::string_view body;
};

struct QueryColor {
  ColorKind kind;
};

using Command = std::variant<Timer, MouseShape, FocusRequest, CopyToClipboard, SetTitle, Redraw, Notify, QueryColor>;

}  // namespace nimbrel::tui
