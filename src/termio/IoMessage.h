#pragma once

// A message for a surface's io thread: 40 bytes, so that a write of up to 38
// bytes travels inline with its count. Every form begins with its own tag,
// set by default when a message is made by naming the form:
//
//   IoMessage{.resize = {.size = size}}
//
// and `tag()` reads it whichever form is active.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <variant>

#include "base/Allocator.h"
#include "base/Error.h"
#include "config/ConditionalState.h"
#include "terminal/Scroll.h"
#include "termio/SizeReport.h"
#include "termio/SurfaceSize.h"

namespace nimbrel::termio {

struct DerivedConfig;

// Called with every run of child output before it is parsed, on the thread
// that feeds it, with the terminal lock held.
struct OutputTap {
  void* context;
  void (*function)(void* context, const std::uint8_t* bytes, std::size_t length) noexcept;
};

// Where a scroll of the viewport goes.
using ViewportScroll = std::variant<terminal::scroll::Top, terminal::scroll::Active, terminal::scroll::DeltaRow>;

union IoMessage {
  enum class Tag : std::uint8_t {
    color_scheme_report = 0,
    crash = 1,
    change_config = 2,
    inspector = 3,
    set_output_tap = 4,
    resize = 5,
    size_report = 6,
    clear_screen = 7,
    scroll_viewport = 8,
    selection_scroll = 9,
    jump_to_prompt = 10,
    start_synchronized_output = 11,
    linefeed_mode = 12,
    focused = 13,
    write_small = 14,
    write_stable = 15,
    write_alloc = 16,
    feed_output = 17,
  };
  static constexpr std::size_t max_small_write = 38;

  // Up to 38 bytes inline, longer ones as a copy from `allocator` that the
  // message owns. OutOfMemory when the copy cannot be had.
  [[nodiscard]] static Result<IoMessage> writeReq(Allocator& allocator, std::span<const std::uint8_t> bytes) noexcept;

  Tag tag() const noexcept { return header.tag; }
  bool isWrite() const noexcept;

  // The tag alone, whichever form is active.
  struct {
    Tag tag;
  } header;
  struct {
    Tag tag = Tag::color_scheme_report;
    bool force;  // also when the mode that asks for reports is off
    // The surface's new scheme, which the io side takes as its own first;
    // none reports the one it has.
    std::optional<config::ConditionalTheme> scheme = std::nullopt;
  } color_scheme_report;
  struct {
    Tag tag = Tag::crash;
  } crash;
  struct {
    Tag tag = Tag::change_config;
    Allocator* allocator;  // frees `config` once the io thread took it over
    DerivedConfig* config;
  } change_config;
  struct {
    Tag tag = Tag::inspector;
    bool on;
  } inspector;
  struct {
    Tag tag = Tag::set_output_tap;
    OutputTap tap;
  } set_output_tap;
  struct {
    Tag tag = Tag::resize;
    SurfaceSize size;
  } resize;
  struct {
    Tag tag = Tag::size_report;
    SizeReport kind;
  } size_report;
  struct {
    Tag tag = Tag::clear_screen;
    bool history;  // the scrollback goes too
  } clear_screen;
  struct {
    Tag tag = Tag::scroll_viewport;
    ViewportScroll request;
  } scroll_viewport;
  struct {
    Tag tag = Tag::selection_scroll;
    bool start;  // false stops the timer
  } selection_scroll;
  struct {
    Tag tag = Tag::jump_to_prompt;
    std::int64_t delta;  // prompts; negative is up
  } jump_to_prompt;
  struct {
    Tag tag = Tag::start_synchronized_output;
  } start_synchronized_output;
  struct {
    Tag tag = Tag::linefeed_mode;
    bool on;
  } linefeed_mode;
  struct {
    Tag tag = Tag::focused;
    bool focused;
  } focused;
  struct {
    Tag tag = Tag::write_small;
    std::array<std::uint8_t, max_small_write> data;
    std::uint8_t len;
  } write_small;
  struct {
    Tag tag = Tag::write_stable;
    const std::uint8_t* data;  // outlives the message
    std::size_t len;
  } write_stable;
  struct {
    Tag tag = Tag::write_alloc;
    Allocator* allocator;
    std::uint8_t* data;  // owned; the io thread frees it after writing
    std::size_t len;
  } write_alloc;
  struct {
    Tag tag = Tag::feed_output;
    Allocator* allocator;
    std::uint8_t* data;  // owned; the io thread frees it once processed
    std::size_t len;
    // Saved output played back: shown, never answered (IoHandler::replaying).
    bool replay;
  } feed_output;
};

static_assert(std::is_trivially_copyable_v<IoMessage>);
static_assert(sizeof(IoMessage) == 40);

// Frees what the message owns: the bytes of `write_alloc` and
// `feed_output`, the configuration of `change_config`.
void dispose(const IoMessage& message) noexcept;

}  // namespace nimbrel::termio
