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
#include <span>
#include <type_traits>

#include "base/Allocator.h"
#include "base/Error.h"
#include "terminal/StreamHandler.h"
#include "termio/SurfaceSize.h"

namespace nimbrel::termio {

// A configuration the io thread takes over, with what frees it.
struct OwnedConfig {
  void* config;
  void (*destroy)(void* config) noexcept;
};

union IoMessage {
  enum class Tag : std::uint8_t {
    report_color_scheme = 0,
    set_config = 2,
    resize = 5,
    report_size = 6,
    selection_scroll = 9,
    sync_output_started = 11,
    set_linefeed_mode = 12,
    report_focus = 13,
    write_small = 14,
    write_stable = 15,
    write_alloc = 16,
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
    Tag tag = Tag::report_color_scheme;
    bool force;  // also when the mode that asks for reports is off
  } report_color_scheme;
  struct {
    Tag tag = Tag::set_config;
    OwnedConfig config;
  } set_config;
  struct {
    Tag tag = Tag::resize;
    SurfaceSize size;
  } resize;
  struct {
    Tag tag = Tag::report_size;
    terminal::StreamHandler::SizeReport kind;
  } report_size;
  struct {
    Tag tag = Tag::selection_scroll;
    bool start;  // false stops the timer
  } selection_scroll;
  struct {
    Tag tag = Tag::sync_output_started;
  } sync_output_started;
  struct {
    Tag tag = Tag::set_linefeed_mode;
    bool on;
  } set_linefeed_mode;
  struct {
    Tag tag = Tag::report_focus;
    bool focused;
  } report_focus;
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
};

static_assert(std::is_trivially_copyable_v<IoMessage>);
static_assert(sizeof(IoMessage) == 40);

// Frees what the message owns: the bytes of `write_alloc`, the configuration
// of `set_config`.
void dispose(const IoMessage& message) noexcept;

}  // namespace nimbrel::termio
