#pragma once

// The io side's copy of the configuration: what the io thread and its stream
// handler answer from. Its strings live in its own arena, so the record
// outlives the configuration it was made from. The io thread takes over a
// new record on every configuration change.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Arena.h"
#include "config/ConditionalState.h"
#include "config/Enumerations.h"
#include "terminal/ColorSet.h"
#include "terminal/CursorShape.h"

namespace nimbrel::termio {

struct DerivedConfig {
  struct ArenaDeleter {
    Allocator* allocator;
    void operator()(config::Arena* arena) const noexcept { allocator->destroy(arena); }
  };

  // Holds the strings below; none when they need no memory.
  std::unique_ptr<config::Arena, ArenaDeleter> arena = {nullptr, {nullptr}};
  // "palette", "foreground", "background".
  terminal::Palette palette = {};
  terminal::Rgb foreground = {0xff, 0xff, 0xff};
  terminal::Rgb background = {};
  // "cursor-color" when it is a fixed colour; none for anything else.
  std::optional<terminal::Rgb> cursor_color;
  // "cursor-style" and "cursor-style-blink".
  terminal::CursorShape cursor_style = terminal::CursorShape::block;
  std::optional<bool> cursor_blink;
  // "enquiry-response".
  std::string_view enquiry_response;
  config::OscColorReportFormat osc_color_report_format = config::OscColorReportFormat::sixteen_bit;
  config::ClipboardWrite clipboard_write = config::ClipboardWrite::allow;
  // "image-storage-limit", in bytes.
  std::uint64_t image_storage_limit = 320'000'000;
  // The appearance the configuration was resolved for.
  config::ConditionalTheme color_scheme = config::ConditionalTheme::light;
};

}  // namespace nimbrel::termio
